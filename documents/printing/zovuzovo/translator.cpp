#include "documents/printing/zovuzovo/translator.h"

#include "documents/printing/leading_real.h"
#include "kernel/data/values/characters.h"
#include "kernel/script/compiler/lexic.h"
#include "platform/os/file_name.h"
#include "platform/os/format_text.h"

#include <set>

namespace docdesk {
namespace {

using core::LexKind;

constexpr std::size_t kLongestTitle = 259;

constexpr std::string_view kKeywords[] = {
    "mr", "ac",   "pm",   "pg",       "sf",     "np",   "nl",      "cx",          "cy",        "cd",        "sx",
    "sy", "rx",   "ry",   "tx",       "tl",     "tf",   "ln",      "lt",          "table",     "head",      "tail",
    "rg", "mv",   "hw",   "zovuzovo", "lp",     "lw",   "ch",      "bm",          "rep_var",   "rep_value", "end",
    "if", "else", "proc", "endproc",  "return", "call", "include", "block_start", "block_end",
};
static_assert(std::size(kKeywords) == static_cast<std::size_t>(FormKeyword::BlockEnd) + 1);

constexpr core::LexicRules kRules{
    .firstCharacters = "=!><><+-.", .secondCharacters = "====     ", .keywords = kKeywords, .caseSensitive = false};

constexpr std::string_view kSyntaxError = "Синтаксическая ошибка"_dos;
constexpr std::string_view kMalformedConstant = "Неправильная константа"_dos;

std::string_view messageOf(core::LexError error)
{
    switch (error) {
    case core::LexError::MalformedNumber:
        return kMalformedConstant;
    case core::LexError::NumberTooLarge:
        return "Слишком длинная константа"_dos;
    case core::LexError::UnknownDirective:
        return "Неправильная директива"_dos;
    default:
        return "Неправильный символ"_dos;
    }
}

struct Failure {
    std::string message;
};

/// Throws a Failure at the first mistake.
class RF_Trans {
public:
    explicit RF_Trans(const FormReader& read) : read_(read) {}

    RF_Form compile(std::string_view fileName)
    {
        if (!open(fileName))
            throw Failure{};
        if (!token_.isKeyword(static_cast<int>(FormKeyword::Zovuzovo)))
            fail("Пропущен заголовок"_dos);
        advance();
        form_.title = DOS2WIN(text().substr(0, kLongestTitle));

        while (token_.kind != LexKind::End || files_.size() > 1) {
            if (token_.kind == LexKind::End) {
                files_.pop_back();
                advance();
            } else {
                statement();
            }
        }
        return std::move(form_);
    }

private:
    [[noreturn]] void fail(std::string_view message) const
    {
        throw Failure{formatText("Файл %s:\nОшибка в строке %d, позиция %d: %s"_dos, token_.file, token_.line,
                                 token_.column, message)};
    }

    void expect(LexKind kind, std::string_view message) const
    {
        if (token_.kind != kind)
            fail(message);
    }

    void expectText() const { expect(LexKind::String, "Пропущено строковое значение"_dos); }

    bool open(std::string_view fileName)
    {
        auto source = read_(fileName);
        if (!source)
            return false;
        files_.emplace_back(kRules).openText(fileName, std::move(*source));
        advance();
        return true;
    }

    /// Returns the text of the token that it leaves.
    std::string advance()
    {
        core::Lex left = std::exchange(token_, files_.back().get());
        if (token_.error() != core::LexError::None)
            fail(messageOf(token_.error()));
        return std::move(left.text);
    }

    void statement()
    {
        expect(LexKind::Keyword, kSyntaxError);
        const auto code = static_cast<FormKeyword>(token_.code);
        if (code == FormKeyword::Zovuzovo)
            throw Failure{};
        advance();

        switch (code) {
            using enum FormKeyword;
        case Table:
            current_ = &form_.tables[integer()].body;
            break;
        case Head:
            current_ = &form_.tables[integer()].head;
            break;
        case Tail:
            current_ = &form_.tables[integer()].tail;
            break;
        case Hw:
            currentList().hw = measure().value;
            break;
        case Proc:
            saved_ = std::exchange(current_, &form_.procedures.emplace_back());
            current_->statements.push_back(operands(code));
            break;
        case EndProc:
            current_ = saved_;
            break;
        case Include:
            include();
            break;
        default:
            currentList().statements.push_back(operands(code));
        }
    }

    RF_List& currentList() { return current_ ? *current_ : form_.tables[0].body; }

    void include()
    {
        expectText();
        const std::string name = platform::foldedName(token_.text);
        if (!included_.insert(name).second)
            advance();
        else if (!open(name))
            fail(formatText("Ошибка открытия файла [%s]"_dos, name));
    }

    /// The operands are read in the order in which the members are initialised.
    FormStatement operands(FormKeyword code)
    {
        switch (code) {
            using enum FormKeyword;
        case Mr:
        case Ac:
        case Lw:
        case Ch:
            return {code, {}, {integer()}};
        case Cx:
        case Cy:
        case Lp:
            return {code, measures(1)};
        case Cd:
        case Lt:
            return {code, measures(2)};
        case Rg:
            return {code, measures(3)};
        case Pm:
        case Ln:
            return {code, measures(4)};
        case Bm:
            return {code, measures(4), {}, texts(1)};
        case Pg:
            return {code, measures(1), {integer(), integer()}, texts(1)};
        case Tl:
        case Tf:
            return {code, measures(1), alignment(code == Tf), texts(1)};
        case Tx:
            return {code, {}, {}, texts(1)};
        case Mv:
            return {code, {}, {}, texts(2)};
        case Sx:
        case Sy:
        case Rx:
        case Ry:
            return {code, {}, {}, {token_.kind == LexKind::String ? advance() : "*"}};
        case RepVar:
            expectText();
            return {code, {}, {}, textList(2)};
        case RepValue:
            return {code, {}, {}, textList(1)};
        case Proc:
        case Call:
            expectText();
            return {code, {}, {}, textList(1)};
        case Sf:
            return font();
        case If:
            return condition();
        default:
            return {code};
        }
    }

    std::string digits()
    {
        expect(LexKind::Number, "Пропущено числовое значение"_dos);
        return advance();
    }

    int integer() { return static_cast<std::int16_t>(core::leadingNumber(digits())); }

    std::string text()
    {
        expectText();
        return advance();
    }

    std::vector<std::string> texts(std::size_t count)
    {
        std::vector<std::string> result(count);
        std::ranges::generate(result, [this] { return text(); });
        return result;
    }

    std::vector<std::string> textList(std::size_t atLeast)
    {
        std::vector<std::string> result;
        while (token_.kind == LexKind::String)
            result.push_back(advance());
        if (result.size() < atLeast)
            fail("Не задан ни один параметр"_dos);
        return result;
    }

    /// The letter's place among the allowed ones.
    int indexOf(char letter, std::string_view allowed) const
    {
        const std::size_t index = allowed.find(letter);
        if (index == allowed.npos)
            fail(formatText("Ошибочный символ [%c]"_dos, letter));
        return static_cast<int>(index);
    }

    /// The allowed letters stand for the bits 1, 2, 4 and so on.
    int bitsOf(std::string_view letters, std::string_view allowed) const
    {
        int bits = 0;
        for (const char letter : letters)
            bits |= 1 << indexOf(letter, allowed);
        return bits;
    }

    FormMeasure measure()
    {
        const double sign = token_.isSymbol('-') ? -1 : 1;
        if (token_.isSymbol('-') || token_.isSymbol('+'))
            advance();
        if (token_.kind == LexKind::Number)
            return {FormMeasure::FromRegion, sign * leadingReal(advance())};

        // To the scanner "a10.5" is a name, a point and a number.
        expect(LexKind::Name, kSyntaxError);
        const auto firstDigit = std::ranges::find_if(token_.text, core::is_digit);
        const int flags = bitsOf({token_.text.begin(), firstDigit}, "ardwp");
        std::string number(firstDigit, token_.text.end());
        if (!std::ranges::all_of(number, core::is_digit))
            fail(kMalformedConstant);
        advance();
        if (token_.isSymbol('.')) {
            number += advance();
            number += digits();
        }
        return {flags, sign * leadingReal(number)};
    }

    std::vector<FormMeasure> measures(std::size_t count)
    {
        std::vector<FormMeasure> result(count);
        std::ranges::generate(result, [this] { return measure(); });
        return result;
    }

    std::vector<int> alignment(bool withFlags)
    {
        expect(LexKind::Name, "Пропущено имя"_dos);
        std::vector<int> result{indexOf(token_.text.front(), "lcr")};
        if (withFlags)
            result.push_back(bitsOf(token_.text.substr(1), "su"));
        advance();
        return result;
    }

    FormStatement font()
    {
        std::vector<std::string> name = texts(1);
        const int size = integer();
        int style = 0;
        if (token_.kind == LexKind::Name) {
            for (const char letter : token_.text)
                style = letter == 'n' ? 0 : style | 1 << indexOf(letter, "biu");
            advance();
        }
        return {FormKeyword::Sf, {}, {size, style}, std::move(name)};
    }

    FormStatement condition()
    {
        bool asTexts = false;
        if (token_.kind == LexKind::Name) {
            if (token_.text != "s" && token_.text != "n")
                fail(kSyntaxError);
            asTexts = advance() == "s";
        }
        std::string left = text();
        expect(LexKind::Symbol, "Пропущена операция"_dos);
        const int comparison = token_.code;
        if (comparison < 0 || comparison > static_cast<int>(FormComparison::LessOrEqual))
            fail("Ошибочная операция"_dos);
        advance();
        return {FormKeyword::If, {}, {asTexts, comparison}, {std::move(left), text()}};
    }

    const FormReader& read_;
    std::vector<core::Lexic> files_;  // the form file, then the includes that are open
    std::set<std::string> included_;
    core::Lex token_;

    RF_Form form_;
    RF_List* current_ = nullptr;
    RF_List* saved_ = nullptr;  // the current list before the last proc
};

}  // namespace

Translation translateForm(std::string_view fileName, const FormReader& read)
{
    try {
        return {RF_Trans(read).compile(fileName)};
    } catch (Failure& failure) {
        return {std::nullopt, std::move(failure.message)};
    }
}

}  // namespace docdesk
