#include "comm/modem/zinda/tree.h"

#include "platform/os/encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace zinda {
namespace {

constexpr std::size_t kLongestLine = 132;
constexpr std::size_t kTabWidth = 8;
constexpr char kEndOfFile = 26;
constexpr std::size_t kLongestName = 15;
constexpr int kDeepestNesting = 64;
// Numbers are 32-bit signed when the script runs: a literal beyond that is refused, never wrapped. The most negative
// number is written as an expression, -2147483647 - 1.
constexpr std::int64_t kLargestNumber = std::numeric_limits<std::int32_t>::max();

struct OperatorEntry {
    std::string_view text;
    bool unary;
    int precedence;
};

constexpr std::array<OperatorEntry, 15> kOperators{{
    {"+", true, 0},
    {"-", true, 0},
    {"+", false, 4},
    {"-", false, 4},
    {"*", false, 5},
    {"/", false, 5},
    {"==", false, 3},
    {"!=", false, 3},
    {">=", false, 3},
    {">", false, 3},
    {"<=", false, 3},
    {"<", false, 3},
    {"&&", false, 2},
    {"||", false, 2},
    {"!", true, 0},
}};

struct BuiltInEntry {
    std::string_view name;
    int arguments;  ///< -1 for any number.
};

constexpr std::array<BuiltInEntry, 7> kBuiltIns{{
    {"exit", 1},
    {"prints", 1},
    {"printn", 1},
    {"send", 1},
    {"wait", -1},
    {"detecton", 0},
    {"detectoff", 0},
}};

constexpr std::array<std::string_view, 14> kMessages{
    "Непарные скобки",
    "Неверное имя переменной ",
    "Неверное имя функции ",
    "Неверное число аргументов функции ",
    "Несоответствие типов операндов в операции ",
    "Переполнение стека",
    "Нет операндов в стеке",
    "Синтаксическая ошибка",
    "Нет элементов в стеке",
    "Лишние элементы в стеке",
    "BREAK вне цикла",
    "CONTINUE вне цикла",
    "Переменная %s уже используется",
    "Деление на ноль",
};

/// The source as the reader sees it: lines of at most 132 characters, tabs expanded, "//" lines left out, and the
/// end of the file as a line of its own.
std::string readLines(std::string_view source)
{
    std::string text;
    if (const std::size_t end = source.find(kEndOfFile); end != source.npos)
        source = source.substr(0, end);
    while (!source.empty()) {
        const std::size_t newline = source.find('\n');
        std::string_view line = source.substr(0, newline);
        source.remove_prefix(newline == source.npos ? source.size() : newline + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.starts_with("//"))
            continue;
        std::string expanded;
        for (const char character : line) {
            if (character == '\t')
                expanded.append(kTabWidth - expanded.size() % kTabWidth, ' ');
            else
                expanded += character;
        }
        expanded.resize(std::min(expanded.size(), kLongestLine));
        text += expanded + '\n';
    }
    return text + kEndOfFile;
}

bool isLetter(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') || character == '_';
}

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

bool isPrintable(char character)
{
    const auto code = static_cast<unsigned char>(character);
    return (code >= 32 && code <= 126) || (code >= 128 && code <= 254);
}

std::string applyEscapes(std::string_view raw)
{
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            text += next == 'b' ? '\b' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
            ++i;
        } else if (raw[i] == '^' && next >= 'A' && next <= '_') {
            text += static_cast<char>(next - 64);
            ++i;
        } else {
            text += raw[i];
        }
    }
    return text;
}

std::unique_ptr<Node> node(NodeKind kind, int value = 0, std::string text = {})
{
    auto made = std::make_unique<Node>();
    made->kind = kind;
    made->value = value;
    made->text = std::move(text);
    return made;
}

class Parser {
public:
    Parser(std::string text, const Printer& print) : text_(std::move(text)), print_(print) {}

    Compiled run()
    {
        auto program = node(NodeKind::Block);
        if (!declarations(program->children) || !statement(program->children)) {
            fail(Message::SyntaxError);
            return {nullptr, errors_};
        }
        while (!atEnd()) {
            if (!statement(program->children)) {
                fail(Message::SyntaxError);
                return {nullptr, errors_};
            }
        }
        return {errors_ == 0 ? std::move(program) : nullptr, errors_};
    }

private:
    using Nodes = std::vector<std::unique_ptr<Node>>;

    void fail(Message message, std::string_view extra = {})
    {
        ++errors_;
        report(print_, message, extra);
    }

    void skipBlanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    bool atEnd()
    {
        skipBlanks();
        return at_ >= text_.size() || text_[at_] == kEndOfFile;
    }

    /// Keywords and punctuation are recognised by their letters alone.
    bool take(std::string_view token)
    {
        skipBlanks();
        if (std::string_view(text_).substr(at_).starts_with(token)) {
            at_ += token.size();
            return true;
        }
        return false;
    }

    std::optional<std::string> name()
    {
        skipBlanks();
        if (at_ >= text_.size() || !isLetter(text_[at_]))
            return std::nullopt;
        const std::size_t start = at_;
        while (at_ < text_.size() && (isLetter(text_[at_]) || isDigit(text_[at_])))
            ++at_;
        return text_.substr(start, at_ - start);
    }

    std::optional<std::string> variableName()
    {
        const std::size_t start = at_;
        auto found = name();
        if (found && found->size() > kLongestName) {
            at_ = start;
            return std::nullopt;
        }
        return found;
    }

    bool declarations(Nodes& into)
    {
        for (;;) {
            const std::size_t start = at_;
            const int type = take("int") ? static_cast<int>(Type::Int) : take("str") ? static_cast<int>(Type::Str) : -1;
            if (type < 0)
                return true;
            Nodes declared;
            bool good = true;
            do {
                const auto variable = variableName();
                if (!variable) {
                    good = false;
                    break;
                }
                auto declaration = node(NodeKind::Declaration, type);
                declaration->children.push_back(node(NodeKind::Variable, 0, *variable));
                if (take("=")) {
                    auto initial = expression();
                    if (!initial) {
                        good = false;
                        break;
                    }
                    declaration->children.push_back(std::move(initial));
                }
                declared.push_back(std::move(declaration));
            } while (take(","));
            if (!good || !take(";")) {
                at_ = start;
                return true;
            }
            for (auto& each : declared)
                into.push_back(std::move(each));
        }
    }

    bool statement(Nodes& into)
    {
        const std::size_t start = at_;
        if (auto made = anyStatement()) {
            into.push_back(std::move(made));
            return true;
        }
        at_ = start;
        return false;
    }

    std::unique_ptr<Node> anyStatement()
    {
        const std::size_t start = at_;
        using Rule = std::unique_ptr<Node> (Parser::*)();
        for (const Rule rule :
             {&Parser::ifStatement, &Parser::whileStatement, &Parser::jump, &Parser::block, &Parser::simple}) {
            at_ = start;
            if (auto made = (this->*rule)())
                return made;
        }
        return nullptr;
    }

    std::unique_ptr<Node> condition()
    {
        if (!take("("))
            return nullptr;
        auto made = expression();
        return made && take(")") ? std::move(made) : nullptr;
    }

    std::unique_ptr<Node> ifStatement()
    {
        if (!take("if"))
            return nullptr;
        auto made = node(NodeKind::If);
        auto test = condition();
        if (!test)
            return nullptr;
        made->children.push_back(std::move(test));
        if (!statement(made->children))
            return nullptr;
        const std::size_t beforeElse = at_;
        if (take("else") && !statement(made->children))
            at_ = beforeElse;
        return made;
    }

    std::unique_ptr<Node> whileStatement()
    {
        if (!take("while"))
            return nullptr;
        auto made = node(NodeKind::While);
        auto test = condition();
        if (!test)
            return nullptr;
        made->children.push_back(std::move(test));
        ++loops_;
        const bool good = statement(made->children);
        --loops_;
        return good ? std::move(made) : nullptr;
    }

    std::unique_ptr<Node> jump()
    {
        const bool isBreak = take("break");
        if (!isBreak && !take("continue"))
            return nullptr;
        if (!take(";"))
            return nullptr;
        if (loops_ == 0)
            fail(isBreak ? Message::BreakOutsideLoop : Message::ContinueOutsideLoop);
        return node(isBreak ? NodeKind::Break : NodeKind::Continue);
    }

    std::unique_ptr<Node> block()
    {
        if (!take("{"))
            return nullptr;
        auto made = node(NodeKind::Block);
        if (!declarations(made->children) || !statement(made->children))
            return nullptr;
        while (!take("}")) {
            if (atEnd() || !statement(made->children))
                return nullptr;
        }
        return made;
    }

    std::unique_ptr<Node> simple()
    {
        const auto target = variableName();
        if (!target)
            return nullptr;
        if (take("=")) {
            auto value = expression();
            if (!value || !take(";"))
                return nullptr;
            auto made = node(NodeKind::Assignment);
            made->children.push_back(node(NodeKind::Variable, 0, *target));
            made->children.push_back(std::move(value));
            return made;
        }
        auto made = call(*target);
        return made && take(";") ? std::move(made) : nullptr;
    }

    std::unique_ptr<Node> call(const std::string& function)
    {
        if (!take("("))
            return nullptr;
        std::unique_ptr<Node> made;
        const auto known = std::ranges::find(kBuiltIns, function, &BuiltInEntry::name);
        if (known == kBuiltIns.end()) {
            fail(Message::BadFunction, function);
            made = node(NodeKind::CallByName, 0, function);
        } else {
            made = node(NodeKind::BuiltIn, static_cast<int>(known - kBuiltIns.begin()));
        }
        if (!take(")")) {
            do {
                auto argument = expression();
                if (!argument)
                    return nullptr;
                made->children.push_back(std::move(argument));
            } while (take(","));
            if (!take(")"))
                return nullptr;
        }
        if (made->kind == NodeKind::CallByName)
            made->value = static_cast<int>(made->children.size());
        else if (known->arguments >= 0 && std::cmp_not_equal(made->children.size(), known->arguments))
            fail(Message::BadArgumentCount, function);
        return made;
    }

    std::optional<Op> operatorAt(bool unary)
    {
        skipBlanks();
        const std::string_view rest = std::string_view(text_).substr(at_);
        for (std::size_t i = 0; i < kOperators.size(); ++i) {
            if (kOperators[i].unary == unary && rest.starts_with(kOperators[i].text)) {
                at_ += kOperators[i].text.size();
                return static_cast<Op>(i);
            }
        }
        return std::nullopt;
    }

    /// Binary operators are left-associative; && and || share one precedence.
    std::unique_ptr<Node> expression(int lowest = 0)
    {
        if (++depth_ > kDeepestNesting) {
            --depth_;
            return nullptr;
        }
        auto left = operand();
        while (left) {
            const std::size_t before = at_;
            const auto op = operatorAt(false);
            if (!op)
                break;
            const int precedence = kOperators[static_cast<std::size_t>(*op)].precedence;
            if (precedence < lowest) {
                at_ = before;
                break;
            }
            auto right = expression(precedence + 1);
            if (!right) {
                left = nullptr;
                break;
            }
            auto made = node(NodeKind::Operator, static_cast<int>(*op));
            made->children.push_back(std::move(left));
            made->children.push_back(std::move(right));
            left = std::move(made);
        }
        --depth_;
        return left;
    }

    std::unique_ptr<Node> operand()
    {
        if (const auto op = operatorAt(true)) {
            if (++depth_ > kDeepestNesting) {
                --depth_;
                return nullptr;
            }
            auto inner = operand();
            --depth_;
            if (!inner)
                return nullptr;
            auto made = node(NodeKind::Operator, static_cast<int>(*op));
            made->children.push_back(std::move(inner));
            return made;
        }
        return primary();
    }

    std::unique_ptr<Node> primary()
    {
        const std::size_t start = at_;
        if (const auto found = variableName()) {
            const std::size_t afterName = at_;
            if (auto made = call(*found))
                return made;
            at_ = afterName;
            return node(NodeKind::Variable, 0, *found);
        }
        at_ = start;
        skipBlanks();
        if (at_ < text_.size() && isDigit(text_[at_])) {
            const std::size_t digits = at_;
            std::int64_t value = 0;
            while (at_ < text_.size() && isDigit(text_[at_]))
                value = std::min(value * 10 + (text_[at_++] - '0'), kLargestNumber + 1);
            if (value > kLargestNumber)
                return nullptr;
            return node(NodeKind::Integer, 0, text_.substr(digits, at_ - digits));
        }
        if (at_ < text_.size() && text_[at_] == '"')
            return string();
        if (take("(")) {
            auto inner = expression();
            if (inner && take(")"))
                return inner;
            if (inner)
                fail(Message::UnpairedBrackets);
        }
        return nullptr;
    }

    std::unique_ptr<Node> string()
    {
        std::size_t i = at_ + 1;
        while (i < text_.size() && text_[i] != '"' && isPrintable(text_[i]))
            i += text_[i] == '\\' && i + 1 < text_.size() && isPrintable(text_[i + 1]) ? 2 : 1;
        if (i >= text_.size() || text_[i] != '"')
            return nullptr;
        auto made = node(NodeKind::String, 0, applyEscapes(std::string_view(text_).substr(at_ + 1, i - at_ - 1)));
        at_ = i + 1;
        return made;
    }

    std::string text_;
    const Printer& print_;
    std::size_t at_ = 0;
    int errors_ = 0;
    int loops_ = 0;
    int depth_ = 0;
};

}  // namespace

std::string_view operatorText(Op op)
{
    return kOperators.at(static_cast<std::size_t>(op)).text;
}

std::string_view builtInName(BuiltIn function)
{
    return kBuiltIns.at(static_cast<std::size_t>(function)).name;
}

void report(const Printer& print, Message message, std::string_view extra)
{
    std::string text = platform::dosFromUtf8(kMessages.at(static_cast<std::size_t>(message)));
    if (message == Message::VariableInUse) {
        text.replace(text.find("%s"), 2, extra);
        extra = {};
    }
    print("ZND: " + text + std::string(extra) + "\r\n");
}

Compiled compile(std::string_view source, const Printer& print)
{
    return Parser(readLines(source), print).run();
}

}  // namespace zinda
