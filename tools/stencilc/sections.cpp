/*
 * Reads the parts of a script that begin with "#" commands and adds them to the form as sections.
 * A part has no closing mark of its own: its body runs up to the next command, which readBody
 * gives to readPart and readPart to read(), until #end comes. Body text goes to the shared
 * Compilation as it is read, while a part keeps only an offset and a line count. Sections wait in
 * a map by number and enter the form after #end, once their length is checked.
 */
#include "kernel/report/form_object.h"
#include "tools/stencilc/compilation.h"
#include "tools/stencilc/field_keys.h"

#include <utility>

namespace stencilc {
namespace {

constexpr std::uint16_t kLastSection = 120;
constexpr int kPageNumberLines = 2;

// #table and #text both give kTable, so a section can have one of them but not both.
sds::PartKind kindOf(Keyword command)
{
    switch (command) {
    case Keyword::Head:
        return sds::kHead;
    case Keyword::Line:
        return sds::kLine;
    case Keyword::Tail:
        return sds::kTail;
    default:
        return sds::kTable;
    }
}

// The compiled text uses these characters as marks, so one that stood in the script as plain text
// could not be told from a mark.
bool isCode(char character)
{
    return character == sds::kEnd || character == sds::kField || character == sds::kPageBreak ||
           character == sds::kConstant || character == sds::kScriptCall;
}

class SectionReader {
public:
    explicit SectionReader(Compilation& compilation)
        : compilation_(compilation), scanner_(compilation.scanner), form_(compilation.form)
    {}

    void read(Word command)
    {
        while (command.keyword != Keyword::End)
            command = readPart(command.keyword);
        // The map puts the sections in order of number, whatever their order in the script. A page
        // that is too small is found only here, so the fault names the line of #end.
        for (const auto& [number, section] : sections_) {
            checkLength(section);
            form_.sections.push_back(section);
        }
    }

private:
    /// What is known of the text being read.
    struct Body {
        bool inherited = false;
        bool breaksPage = false;
        int lines = 0;
    };

    /// Gives the command that ends the part.
    Word readPart(Keyword command)
    {
        const bool isVirtual = command == Keyword::Virtual;
        // "virtual" is only a prefix: the word after it replaces command, and the rest of the
        // method sees a plain table or text.
        if (isVirtual) {
            command = scanner_.atWord() ? scanner_.word().keyword : Keyword::None;
            scanner_.require(command == Keyword::Table || command == Keyword::Text, Fault::MisusedCommand, "virtual");
        }
        scanner_.expect('\'');
        compilation_.section = readSectionNumber();
        sds::Section& section = sections_[compilation_.section];
        section.number = compilation_.section;

        const sds::PartKind kind = kindOf(command);
        sds::Part& part = section.parts[kind];
        // A text offset other than kNone means that this part was already read or inherited.
        scanner_.require(part.text == sds::kNone, Fault::PartRepeated);
        compilation_.inTable = kind == sds::kTable;
        if (compilation_.inTable)
            readTableHeading(section, isVirtual);
        else if (scanner_.acceptToken('='))
            part = readInherited(kind);
        scanner_.endStatement();
        scanner_.endLine();

        Body body{.inherited = part.text != sds::kNone};
        // Nothing is stored; the call is made for the offset at which the body will begin.
        const sds::Offset start = compilation_.store({});
        Word next = readBody(body);
        compilation_.storeText({});
        // An inherited part already has its offset and line count. A #text gets 0 lines however
        // long it is, so it takes no room in checkLength.
        if (!body.inherited)
            part = {start, static_cast<std::uint16_t>(command == Keyword::Text ? 0 : body.lines)};
        return next;
    }

    std::uint8_t readSectionNumber()
    {
        // The upper limit also makes the cast to one byte lossless.
        const std::uint16_t number = scanner_.number();
        scanner_.require(number >= 1 && number <= kLastSection, Fault::BadConstant);
        return static_cast<std::uint8_t>(number);
    }

    void readTableHeading(sds::Section& section, bool isVirtual)
    {
        section.isVirtual = isVirtual;
        compilation_.declareParameters(section);
        if (!scanner_.acceptToken(':'))
            return;
        // The numbers are not looked up, so a table may name sections that come later in the
        // script or not at all.
        do
            section.follows.set(readSectionNumber());
        while (scanner_.acceptToken(','));
    }

    // The copy points to the same stored text as its source. The source must stand earlier in the
    // script and have a part of the same kind; a section that names itself fails, as its own part
    // is still empty.
    sds::Part readInherited(sds::PartKind kind)
    {
        const auto source = sections_.find(scanner_.number());
        scanner_.require(source != sections_.end() && source->second.parts[kind].text != sds::kNone, Fault::NoSuchPart);
        return source->second.parts[kind];
    }

    Word readBody(Body& body)
    {
        // Compiled forms have never counted an empty first line, and their page breaks depend on it.
        int uncounted = scanner_.line() + (scanner_.peek() == '\n' ? 1 : 0);
        for (;;) {
            // The first "#" of a line is taken by this test. If another follows, that one is
            // stored as text, so "##" at the start of a line gives one "#"; further along a line
            // "#" is an ordinary character.
            if (!scanner_.atLineStart() || !scanner_.accept('#') || scanner_.peek() == '#') {
                scanner_.require(!body.inherited, Fault::TextInInheritedPart);
                readCharacterOrField();
            } else if (scanner_.atBlank()) {
                scanner_.skipLine();
                ++uncounted;
            } else if (Word command = readCommand(); command.keyword == Keyword::Next) {
                readPageBreak(body);
            } else {
                body.lines = scanner_.line() - uncounted;
                return command;
            }
        }
    }

    Word readCommand()
    {
        Word command = scanner_.word();
        scanner_.require(command.keyword != Keyword::None, Fault::UnknownCommand, command.text);
        scanner_.require(command.keyword != Keyword::Entry, Fault::MisusedCommand, command.text);
        // Relies on the order of Keyword, where the words up to End are the commands; #next is the
        // one exception.
        scanner_.require(command.keyword <= Keyword::End || command.keyword == Keyword::Next, Fault::Misused,
                         command.text);
        return command;
    }

    void readPageBreak(Body& body)
    {
        scanner_.require(compilation_.inTable, Fault::MisusedNext);
        scanner_.require(form_.lines != 0, Fault::NextWithoutPages);
        // The exchange tests and sets the flag in one step, so a second #next in the same part
        // fails.
        scanner_.require(!std::exchange(body.breaksPage, true), Fault::MisusedCommand, "next");
        scanner_.endLine();
        compilation_.store(std::string(1, sds::kPageBreak));
    }

    void readCharacterOrField()
    {
        const char character = scanner_.take();
        if (character == '@' && !scanner_.accept('@'))
            return readField();
        scanner_.require(!isCode(character), Fault::Syntax);
        compilation_.store({&character, 1});
    }

    void readField()
    {
        const std::uint16_t symbol = compilation_.operand();
        const bool isFormat = form_.symbols[symbol].type == sds::SymbolType::Format;
        const std::size_t placeholders = compilation_.placeholdersOf(symbol);

        std::vector<std::uint16_t> arguments;
        // A format without placeholders may still be written with brackets; reading them here lets
        // the count below judge what they hold.
        if (placeholders > 0 || (isFormat && scanner_.peek() == '('))
            arguments = compilation_.arguments();
        scanner_.require(arguments.size() == placeholders, Fault::ArgumentCount);

        const auto style = readFieldKeys(scanner_, isFormat ? FieldKind::Format : FieldKind::Text, form_.width != 0);
        compilation_.store(sds::encodeField(symbol, style, arguments));
    }

    void checkLength(const sds::Section& section) const
    {
        // Page numbers take room too: with lines = 2 and paging = up, a head of one line needs 2 +
        // 1 = 3 lines and is refused.
        int lines = form_.paging & (core::kNumberAbove | core::kNumberBelow) ? kPageNumberLines : 0;
        for (const sds::Part& part : section.parts)
            lines += part.lines;
        scanner_.require(form_.lines == 0 || lines <= form_.lines, Fault::BadPageSize);
    }

    Compilation& compilation_;
    Scanner& scanner_;
    sds::CompiledReportForm& form_;
    std::map<int, sds::Section> sections_;
};

}  // namespace

void readSections(Compilation& compilation, Word command)
{
    SectionReader(compilation).read(std::move(command));
}

}  // namespace stencilc
