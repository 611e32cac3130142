#include "kernel/data/tables/btrieve/extended_read.h"

#include "kernel/data/tables/table_key.h"
#include "platform/os/byte_order.h"

#include <algorithm>
#include <cstring>

namespace core {
namespace {

using Comparisons = std::vector<const DAtom*>;

constexpr int kFixedLength = 16;
constexpr int kTermHead = 7;
constexpr std::string_view kSignature = "EG";

bool isComparison(FilterOperator operation)
{
    return operation >= FilterOperator::Equal && operation <= FilterOperator::LessOrEqual;
}

/// The record manager orders these types as DField does. Text goes as bytes over its whole size, as DField compares
/// it, rather than up to its terminator; floats, times and the wide and dBASE forms are left to the table.
std::optional<KeyType> sharedOrder(FieldTypeCode type)
{
    switch (type) {
    case FT_SHORT:
    case FT_LONG:
        return KeyType::Integer;
    case FT_STRING:
    case FT_BYTE:
    case FT_BLOCK:
        return KeyType::String;
    case FT_DATE:
        return KeyType::Date;
    case FT_MONEY:
        return KeyType::Money;
    default:
        return std::nullopt;
    }
}

bool canTest(const DAtom& atom)
{
    const DField* field = atom.field;
    return isComparison(atom.operation) && field && atom.constant && field->isLinked() && !field->isVariable() &&
           field->getSize() > 0 && atom.constant->getType() == field->getType() &&
           atom.constant->getSize() == field->getSize() && atom.constant->hasValue() &&
           sharedOrder(field->getType()).has_value();
}

/// The condition as the record manager reads its terms: runs of comparisons joined by "and", the runs joined by "or".
/// Null stands for a part that always holds.
void collectRuns(const DAtom* atom, std::vector<Comparisons>& runs)
{
    if (atom && (atom->operation == FilterOperator::And || atom->operation == FilterOperator::Or)) {
        collectRuns(atom->left.get(), runs);
        if (atom->operation == FilterOperator::Or)
            runs.emplace_back();
        collectRuns(atom->right.get(), runs);
        return;
    }
    if (runs.empty())
        runs.emplace_back();
    runs.back().push_back(atom && canTest(*atom) ? atom : nullptr);
}

std::string word(int value)
{
    return platform::littleEndian(static_cast<std::uint32_t>(value), 2);
}

}  // namespace

std::optional<ExtendedDescriptor> ExtendedDescriptor::describe(const DAtom& condition)
{
    std::vector<Comparisons> runs;
    collectRuns(&condition, runs);
    std::vector<Term> terms;
    for (Comparisons& run : runs) {
        std::erase(run, nullptr);
        if (run.empty())
            return std::nullopt;
        for (const DAtom* comparison : run)
            terms.push_back({comparison, Junction::And});
        terms.back().connector = Junction::Or;
    }
    terms.back().connector = Junction::Last;
    return ExtendedDescriptor(std::move(terms));
}

int ExtendedDescriptor::size() const
{
    int length = kFixedLength;
    for (const Term& term : terms_)
        length += kTermHead + term.comparison->field->getSize();
    return length;
}

std::string ExtendedDescriptor::bytes(int recordLength) const
{
    std::string descriptor = word(size()) + std::string(kSignature) + word(kMaxRejected) + word(terms_.size());
    for (const auto& [comparison, connector] : terms_) {
        const DField& field = *comparison->field;
        descriptor += static_cast<char>(*sharedOrder(field.getType()));
        descriptor += word(field.getSize()) + word(field.getOffset());
        descriptor += static_cast<char>(comparison->operation);
        descriptor += static_cast<char>(connector);
        std::string constant(comparison->constant->getData().value_or(""));
        constant.resize(field.getSize());
        descriptor += constant;
    }
    return descriptor + word(1) + word(1) + word(recordLength) + word(0);
}

}  // namespace core
