/*
 * Turns a filter text into a tree of DAtom nodes by recursive descent, reading once from left to
 * right. Expressions are made of terms, terms of factors, and a factor is a bracketed expression
 * or a single comparison, so && binds tighter than ||. A rule that fails sets the status and
 * returns null, which the rules above it pass on unchanged. setFilterExpr() runs the parser and
 * keeps its status and parameters in one shared LastParse, from which the two getters answer until
 * the next call.
 */
#include "kernel/data/tables/filters/filter_parser.h"

#include "kernel/data/tables/table.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

constexpr std::string_view kOperatorCharacters = "><!=|&";
constexpr std::string_view kDelimiters = "><!=|&()[]";
constexpr std::size_t kMaxNameLength = 63;
constexpr std::size_t kMaxValueLength = 255;
constexpr int kFirstParameterNumber = 32;

// Trees are parsed, evaluated and destroyed by recursion, which this bounds.
constexpr int kMaxFactors = 1000;

constexpr struct {
    std::string_view text;
    FilterOperator code;
} kOperators[] = {
    {"==", FilterOperator::Equal},
    {">", FilterOperator::Greater},
    {"<", FilterOperator::Less},
    {"!=", FilterOperator::NotEqual},
    {">=", FilterOperator::GreaterOrEqual},
    {"<=", FilterOperator::LessOrEqual},
    {"||", FilterOperator::Or},
    {"&&", FilterOperator::And},
};

bool isAmong(char character, std::string_view characters)
{
    return characters.find(character) != std::string_view::npos;
}

/// Each rule gives null after it has set the status.
class FilterParser {
public:
    FilterParser(std::string_view text, DTable& table, FilterParameters& parameters)
        : rest_(text), table_(table), parameters_(parameters)
    {}

    Condition parse()
    {
        // A blank text gives null with the status still Ok, unlike a wrong one.
        if (atEnd())
            return nullptr;
        Condition tree = expression();
        // Text left over after a whole expression is an error, as in `A == 1 B`. The test for a
        // tree comes first so that a status set deeper down, such as UnknownField, is not
        // overwritten.
        return tree && !atEnd() ? refuse() : std::move(tree);
    }

    [[nodiscard]] TableStatus status() const { return status_; }

private:
    Condition expression() { return chain(&FilterParser::term, "||", FilterOperator::Or); }
    Condition term() { return chain(&FilterParser::factor, "&&", FilterOperator::And); }

    // Builds junctions to the left: `A || B || C` becomes (A || B) || C. A right side that fails
    // discards the left one too and ends the loop.
    Condition chain(Condition (FilterParser::*operand)(), std::string_view sign, FilterOperator junction)
    {
        Condition left = (this->*operand)();
        while (left && take(sign)) {
            Condition right = (this->*operand)();
            left = right ? std::make_unique<DAtom>(std::move(left), junction, std::move(right)) : nullptr;
        }
        return left;
    }

    Condition factor()
    {
        // Brackets count as well as comparisons: `((A == 1))` uses three factors.
        if (++factors_ > kMaxFactors)
            return refuse();
        if (!take("("))
            return comparison();
        Condition inner = expression();
        return inner && !take(")") ? refuse() : std::move(inner);
    }

    Condition comparison()
    {
        const std::string_view name = takeWhile([](char c) { return c != ' ' && !isAmong(c, kDelimiters); });
        if (name.size() > kMaxNameLength)
            return refuse();
        // A comparison without a name reuses the field before it, so `STAT == 1 || == 2` compares
        // STAT twice. The pointer is null only until a first name has been read.
        if (!name.empty())
            lastField_ = &table_.field(name);
        if (!lastField_)
            return refuse(TableStatus::UnknownField);

        const auto relation = takeOperator();
        if (!relation)
            return refuse();
        // Even when there is no '%', this skips the blanks before the value. Without that,
        // takeValue(' ') would stop at once on the blank in `== 1` and return an empty text.
        const bool isParameter = take("%");
        const std::string value = takeValue(isParameter ? '%' : ' ');
        if (value.size() > kMaxValueLength)
            return refuse();

        auto node = std::make_unique<DAtom>();
        node->operation = *relation;
        node->field = lastField_;
        node->constant = isParameter ? parameter(value) : constant(value);
        return node;
    }

    std::optional<FilterOperator> takeOperator()
    {
        int length = 0;
        // Stops after two characters, so `>==5` yields ">=" and leaves "=5" behind, which is
        // refused later. The whole text is compared with the table, whose order therefore does not
        // matter.
        const std::string_view text =
            takeWhile([&](char c) { return ++length <= 2 && isAmong(c, kOperatorCharacters); });
        for (const auto& known : kOperators) {
            if (known.text == text)
                return known.code;
        }
        return std::nullopt;
    }

    std::string takeValue(char terminator)
    {
        std::string value;
        bool quoted = false;
        while (!rest_.empty() && (quoted || (rest_.front() != terminator && !isAmong(rest_.front(), kDelimiters)))) {
            const char character = takeCharacter();
            if (character == '"' && std::exchange(quoted, true))
                break;
            if (character == '\\' && !rest_.empty())
                value += takeCharacter();
            else if (character != '\\' && character != '"')
                value += character;
        }
        if (rest_.starts_with(terminator))
            takeCharacter();
        return value;
    }

    std::shared_ptr<DField> constant(std::string_view text) const
    {
        // Takes the compared field's type and size, so that the assignment converts the text to a
        // value of the same kind.
        auto value = std::make_shared<DField>(DFieldDef(lastField_->getType(), lastField_->getSize(), {}, text));
        *value = text;
        return value;
    }

    std::shared_ptr<DField> parameter(std::string_view name)
    {
        // A name used again returns the same object, which keeps the type and size of the field it
        // was first compared with.
        const auto known = std::ranges::find(parameters_, name.substr(0, DFieldDef::kMaxTitle), &DField::getTitle);
        if (known != parameters_.end())
            return *known;
        DFieldDef definition(lastField_->getType(), lastField_->getSize(), {}, name);
        // Numbers follow the list's length: the first parameter gets 32, the second 33, also
        // across texts when the list is not reset.
        definition.number = kFirstParameterNumber + static_cast<int>(parameters_.size());
        return parameters_.emplace_back(std::make_shared<DField>(definition));
    }

    /// Skips the blanks before the next element.
    bool atEnd()
    {
        // On nothing but blanks the search gives npos, which min() turns into the full length.
        rest_.remove_prefix(std::min(rest_.find_first_not_of(' '), rest_.size()));
        return rest_.empty();
    }

    bool take(std::string_view text)
    {
        if (atEnd() || !rest_.starts_with(text))
            return false;
        rest_.remove_prefix(text.size());
        return true;
    }

    template <class Test>
    std::string_view takeWhile(Test belongs)
    {
        std::size_t length = 0;
        if (!atEnd()) {
            while (length < rest_.size() && belongs(rest_[length]))
                ++length;
        }
        // The new rest is computed before the exchange, which returns the old one to cut the
        // result from.
        return std::exchange(rest_, rest_.substr(length)).substr(0, length);
    }

    char takeCharacter() { return std::exchange(rest_, rest_.substr(1)).front(); }

    Condition refuse(TableStatus status = TableStatus::FilterSyntax)
    {
        status_ = status;
        return nullptr;
    }

    std::string_view rest_;
    DTable& table_;
    FilterParameters& parameters_;
    const DField* lastField_ = nullptr;
    int factors_ = 0;
    TableStatus status_ = TableStatus::Ok;
};

struct LastParse {
    FilterParameters parameters;
    TableStatus status = TableStatus::Ok;
};

LastParse& lastParse()
{
    static LastParse instance;
    return instance;
}

}  // namespace

Condition setFilterExpr(std::string_view text, DTable& table, bool resetParameters)
{
    // Clearing drops the list's share alone; trees parsed earlier keep their constants alive.
    if (resetParameters)
        lastParse().parameters.clear();
    FilterParser parser(text, table, lastParse().parameters);
    Condition tree = parser.parse();
    lastParse().status = parser.status();
    return tree;
}

TableStatus getFilterStatus()
{
    return lastParse().status;
}

const FilterParameters& getFilterParamList()
{
    return lastParse().parameters;
}

}  // namespace core
