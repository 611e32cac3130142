/*
 * Compiles a script and the sources it uses into a ProgramImage. build() works through units_, a
 * queue to which use_src directives add while it runs; buildTarget() feeds one unit to
 * programPart(), which picks the parser by the first token of a part. Names, code and libraries
 * gather across the units, so finish() links calls after the last one. CompilationFailed, wherever
 * it is thrown on the way, ends in compile(), which then returns nothing.
 */
#include "kernel/script/compiler/translator.h"

#include "kernel/script/compiler/function_parser.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"

#include <algorithm>
#include <limits>

namespace core {
namespace {

/// Ends a file that includes itself.
constexpr std::size_t kMaxIncludeDepth = 64;

constexpr std::string_view kEventMapFile = "event.map";
constexpr std::string_view kEventMapTitle = "EVENT.MAP";

/// Read when first needed, and kept for the life of the process.
std::optional<EventMap>& eventMap()
{
    // Shared by compilations, so the paths and the encoding of the one that first reads the map
    // decide its content. After a failed attempt it stays empty, and the next use_event tries
    // again.
    static std::optional<EventMap> events;
    return events;
}

}  // namespace

std::optional<ProgramImage> Translator::compile(std::string_view source, std::string_view pathFile,
                                                SourceEncoding encoding)
{
    clearErrorInfo();
    try {
        return Translator(pathFile, encoding).build(source);
    } catch (const CompilationFailed&) {
        return std::nullopt;
    }
}

// A path file that cannot be read counts as an empty one: names are then used as they stand.
Translator::Translator(std::string_view pathFile, SourceEncoding encoding)
    : encoding_(encoding), paths_(pathFile.empty() ? "" : readSource(pathFile, encoding).value_or(""))
{}

// The loop goes by index and copies the name, because useSource() can enlarge units_ during
// buildTarget().
ProgramImage Translator::build(std::string_view source)
{
    units_.emplace_back(source);

    // Each unit may queue further ones.
    for (std::size_t next = 0; next < units_.size(); ++next)
        buildTarget(std::string(units_[next]));
    return finish();
}

void Translator::buildTarget(const std::string& file)
{
    auto text = readSource(file, encoding_);
    if (!text)
        failCompilation(QolMessage::CannotOpen, file);
    reportUnitOpened(file);

    tokens_.enterFile(file, std::move(*text));
    do {
        while (!tokens_.atEnd()) {
            programPart();
            // FunctionParser::definition() has flushed its own code already, so what is left here
            // goes to the initialisation.
            compilation_.flush(ProgramCode::Section::Initialisation);
        }
    } while (tokens_.leaveFile());
}

ProgramImage Translator::finish()
{
    const std::vector<std::string> missing = compilation_.code.link();
    // Unresolved functions are all reported before the compilation fails, so one run shows the
    // whole list.
    for (const std::string& function : missing)
        reportError(QolMessage::FunctionNotFound, function);
    if (!missing.empty())
        throw CompilationFailed();

    // The units add to the initialisation one after another, so its closing RETURN must come after
    // the last of them.
    compilation_.code.emit(OpCode::RETURN);
    compilation_.flush(ProgramCode::Section::Initialisation);
    compilation_.names.keepFunctionsOnly();
    return {compilation_.code.takeCode(), std::move(compilation_.names), std::move(libraries_)};
}

void Translator::programPart()
{
    if (tokens_.current().kind == LexKind::Directive)
        directive();
    else if (tokens_.accept(qol::Keyword::Const))
        globals_.constants(valueType());
    else if (tokens_.accept(qol::Keyword::Type))
        typeDeclaration();
    else
        variablesOrFunction();
}

/// Takes the type of a constant, or the base of a new type.
QolType Translator::valueType()
{
    // Looks without taking, so an error still points at the item that is not a type.
    const auto type = compilation_.typeAhead(Compilation::kValueTypes);
    const Lex& item = tokens_.current();
    if (!type && item.kind == LexKind::Keyword)
        tokens_.unexpected(QolMessage::Misuse, qol::keywordOf(static_cast<QolType>(item.code)));
    if (!type)
        tokens_.unexpected(QolMessage::UnknownType, item.text);
    tokens_.take();
    return *type;
}

void Translator::typeDeclaration()
{
    if (tokens_.current().kind != LexKind::Name)
        tokens_.unexpected(QolMessage::Misuse, "команды 'type'"_dos);
    const Lex name = tokens_.take();
    compilation_.requireFree(name);
    tokens_.expect('=');
    // The base is read before the name is registered, so a type cannot be its own base.
    compilation_.names.regType(name.text, valueType());
    tokens_.expect(';');
}

void Translator::variablesOrFunction()
{
    const QolType type = compilation_.takeType(Compilation::kWithVoid);
    const Lex name = tokens_.expect(LexKind::Name);
    if (!tokens_.at('('))
        return globals_.variables(type, name);

    // Declarations count as well as definitions, and the level is a 16-bit number, so the count
    // stops at 32767.
    if (headingCount_ == std::numeric_limits<std::int16_t>::max())
        failAt(name, QolMessage::NoMemory);
    FunctionParser(compilation_, type, name, ++headingCount_).compile();
}

void Translator::directive()
{
    // include() puts the first item of the new file in place of the directive, so its cases
    // return; a take() afterwards would lose that item. The other cases drop the directive at the
    // end, after their work, so that errors raised by unexpected() still point at it.
    switch (QOL_Lexic::Directive{tokens_.current().code}) {
    case QOL_Lexic::Directive::Include:
        return include(namedFile(SearchPaths::Kind::Includes));
    case QOL_Lexic::Directive::UseEvent:
        return include(eventFile());
    case QOL_Lexic::Directive::UseDll:
        useLibrary(namedFile(SearchPaths::Kind::Libraries));
        break;
    case QOL_Lexic::Directive::UseSrc:
        useSource(namedFile(SearchPaths::Kind::Sources));
        break;
    case QOL_Lexic::Directive::Description:
        break;
    }
    tokens_.take();
}

std::string Translator::namedFile(SearchPaths::Kind kind) const
{
    const auto file = paths_.getLexPath(tokens_.current().text, kind);
    if (!file)
        tokens_.unexpected();
    return *file;
}

std::string Translator::eventFile() const
{
    std::optional<EventMap>& events = eventMap();
    if (!events) {
        const auto text = readSource(paths_.findAccessFile(kEventMapFile, SearchPaths::Kind::Sources), encoding_);
        if (!text)
            tokens_.unexpected(QolMessage::CannotOpen, kEventMapTitle);
        events = parseEventMap(*text);
        if (!events)
            tokens_.unexpected(QolMessage::BadEventMap, kEventMapTitle);
    }

    const std::string& event = tokens_.current().text;
    const auto found = events->find(event);
    if (found == events->end())
        tokens_.unexpected(QolMessage::UnknownEvent, event);
    return paths_.findAccessFile(found->second, SearchPaths::Kind::Sources);
}

void Translator::include(const std::string& file)
{
    auto text = readSource(file, encoding_);
    // The depth counts the unit's own file, so 63 includes can be open inside it.
    if (!text || tokens_.fileDepth() == kMaxIncludeDepth)
        tokens_.unexpected(QolMessage::CannotOpen, file);
    tokens_.enterFile(file, std::move(*text));
}

void Translator::useLibrary(const std::string& file)
{
    if (std::ranges::find(libraries_, file, &NameEntry::name) != libraries_.end())
        return;
    if (file.size() > NameEntry::kMaxName)
        tokens_.unexpected();
    if (!bindLibrary(file, compilation_.names))
        failCompilation(QolMessage::LibraryNotLoaded, file);
    libraries_.push_back({.name = file});
}

void Translator::useSource(const std::string& file)
{
    // Files are compared, not spellings, so a unit that uses itself or is used twice is compiled
    // once. A second pass would find its functions defined already.
    if (std::ranges::none_of(units_, [&](const std::string& unit) { return platform::isSameFile(unit, file); }))
        units_.push_back(file);
}

}  // namespace core
