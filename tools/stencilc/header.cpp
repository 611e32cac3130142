/*
 * Reads the declarations at the top of a script into the form, until a command other than the
 * entry one appears, which is returned to the caller. Declarations store their texts and symbols
 * through Compilation, while page settings go straight into the form. The set of keywords already
 * given refuses repeats and also enforces order: paging needs width and lines before it, and the
 * first-page setting needs paging before it.
 */
#include "kernel/report/form_object.h"
#include "platform/os/encoding.h"
#include "tools/stencilc/compilation.h"
#include "tools/stencilc/field_keys.h"

#include <limits>
#include <set>

namespace stencilc {
namespace {

constexpr std::uint16_t kWidestPage = 500;
constexpr std::uint16_t kUnlimited = 0;

class HeaderReader {
public:
    explicit HeaderReader(Compilation& compilation)
        : compilation_(compilation), scanner_(compilation.scanner), form_(compilation.form)
    {}

    Word read()
    {
        for (;;) {
            if (!scanner_.acceptToken('#')) {
                readDeclaration(scanner_.word());
                scanner_.endStatement();
            } else if (scanner_.atBlank()) {
                // A "#" with nothing after it is no command; the rest of its line is skipped.
                scanner_.skipLine();
            } else if (Word command = readCommand(); command.keyword == Keyword::Entry) {
                readEntry(command);
            } else {
                return command;
            }
        }
    }

private:
    Word readCommand()
    {
        Word command = scanner_.word();
        // Relies on the order of the Keyword enumeration: values after None and up to End are
        // taken as commands, later ones are refused here.
        scanner_.require(command.keyword != Keyword::None, Fault::UnknownCommand, command.text);
        scanner_.require(command.keyword <= Keyword::End, Fault::MisusedCommand, command.text);
        return command;
    }

    void readEntry(const Word& command)
    {
        once(command, Fault::MisusedCommand, command.text);
        // The front section is the one that readHeader adds. The parameters are declared while the
        // current section is still 0, so lookUp finds them from every section.
        compilation_.declareParameters(form_.sections.front());
        scanner_.endStatement();
        scanner_.endLine();
    }

    void readDeclaration(const Word& word)
    {
        switch (word.keyword) {
        case Keyword::Format:
            return readNamedText(sds::SymbolType::Format);
        case Keyword::String:
            return readNamedText(sds::SymbolType::Text);
        case Keyword::Width:
            form_.width = readSize(word);
            // An unlimited width is stored as 0 and so passes this check too.
            return scanner_.require(form_.width <= kWidestPage, Fault::BadPageSize);
        case Keyword::Lines:
            form_.lines = readSize(word);
            return;
        case Keyword::PageLine:
            return readPageLine(word);
        case Keyword::Name:
            return readTitle(word, form_.name);
        case Keyword::Version:
            return readTitle(word, form_.version);
        case Keyword::Paging:
            return readPaging(word);
        case Keyword::First:
            return readFirst(word);
        case Keyword::None:
            scanner_.fail(Fault::UnknownCommand, word.text);
        default:
            scanner_.fail(Fault::Misused, word.text);
        }
    }

    void readNamedText(sds::SymbolType type)
    {
        // The name is entered before its text is read. The index is kept rather than a reference,
        // which growth of the symbol vector could invalidate.
        const std::uint16_t symbol = compilation_.declare(type);
        scanner_.expect('=');
        form_.symbols[symbol].value =
            compilation_.storeText(type == sds::SymbolType::Format ? readFormat() : readString());
    }

    std::string readString()
    {
        return scanner_.quotedText([this]() -> std::string { scanner_.fail(Fault::Misused, "типа string"_dos); });
    }

    /// The number of placeholders, as a byte, and the text.
    std::string readFormat()
    {
        // The count is stored in a single byte, so the 256th placeholder is refused.
        int count = 0;
        const std::string text = scanner_.quotedText([&] {
            scanner_.require(++count <= std::numeric_limits<std::uint8_t>::max(), Fault::TooManyArguments);
            return sds::encodePlaceholder(readFieldKeys(scanner_, FieldKind::Placeholder, hasWidth()));
        });
        // A text with two placeholders starts with byte 2. placeholdersOf and readPageLine read
        // the count back from there.
        return static_cast<char>(count) + text;
    }

    std::uint16_t readSize(const Word& word)
    {
        once(word, Fault::SizeRepeated);
        scanner_.expect('=');
        if (scanner_.atWord()) {
            scanner_.require(scanner_.word().keyword == Keyword::Unlimited, Fault::Syntax);
            return kUnlimited;
        }
        const std::uint16_t size = scanner_.number();
        // Zero is refused as a number because it is the stored value of kUnlimited.
        scanner_.require(size != 0, Fault::BadConstant);
        return size;
    }

    void readPageLine(const Word& word)
    {
        once(word, Fault::PageLineRepeated);
        const std::vector<std::uint16_t> arguments = compilation_.arguments();
        scanner_.expect('=');
        const std::string format = readFormat();
        // The arguments come before the "=" and the format after it, so the counts can be compared
        // only now: two arguments need a format whose first byte is 2.
        scanner_.require(sds::Cursor(format).byte() == arguments.size(), Fault::ArgumentCount);
        form_.pageLineField = compilation_.store(sds::encodeField(sds::kPageLine, {}, arguments));
        form_.pageLineFormat = compilation_.storeText(format);
        form_.paging |= core::kNumberByObject;
    }

    void readTitle(const Word& word, sds::Offset& place)
    {
        once(word, Fault::NameTaken, "'" + word.text + "'");
        scanner_.expect('=');
        place = compilation_.storeText(compilation_.plainText());
    }

    void readPaging(const Word& word)
    {
        // Asks given_ as well as the value, so lines must really be declared, and before this
        // statement. Unlimited lines or width give no page to number.
        scanner_.require(hasWidth() && given_.contains(Keyword::Lines) && form_.lines != kUnlimited,
                         Fault::PagingWithoutPages);
        form_.paging |= readMode(word, Keyword::Up, Keyword::Down) ? core::kNumberAbove : core::kNumberBelow;
        // The alignment is optional. Of its letters c and r add a flag, while l is accepted and
        // adds none, the same as leaving it out.
        if (!scanner_.acceptToken('/'))
            return;
        if (scanner_.accept('c'))
            form_.paging |= core::kNumberCentred;
        else if (scanner_.accept('r'))
            form_.paging |= core::kNumberRight;
        else
            scanner_.require(scanner_.accept('l'), Fault::BadKey);
    }

    void readFirst(const Word& word)
    {
        scanner_.require(given_.contains(Keyword::Paging), Fault::FirstWithoutPaging);
        if (readMode(word, Keyword::On, Keyword::Off))
            form_.paging |= core::kNumberFirstPage;
    }

    /// True for the first of the two choices.
    bool readMode(const Word& word, Keyword first, Keyword second)
    {
        // The keyword counts as given even before its value is read; the fault names the word.
        once(word, Fault::ModeRepeated, word.text);
        scanner_.expect('=');
        const Keyword choice = scanner_.word().keyword;
        scanner_.require(choice == first || choice == second, Fault::Syntax);
        return choice == first;
    }

    void once(const Word& word, Fault fault, std::string_view argument = {})
    {
        // insert reports false for a keyword already in the set, which makes the second use fail
        // with the caller's fault.
        scanner_.require(given_.insert(word.keyword).second, fault, argument);
    }

    // Depends on what has been read so far: a format that uses the w key must follow the width
    // declaration.
    [[nodiscard]] bool hasWidth() const { return given_.contains(Keyword::Width) && form_.width != kUnlimited; }

    Compilation& compilation_;
    Scanner& scanner_;
    sds::CompiledReportForm& form_;
    std::set<Keyword> given_;
};

}  // namespace

Word readHeader(Compilation& compilation)
{
    // Must come before the reading, since an entry command writes its parameters into this first
    // section.
    compilation.form.sections.emplace_back();
    return HeaderReader(compilation).read();
}

}  // namespace stencilc
