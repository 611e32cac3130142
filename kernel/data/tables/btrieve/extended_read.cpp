#include "kernel/data/tables/btrieve/extended_read.h"

#include "kernel/data/tables/table_key.h"
#include "kernel/data/values/little_endian.h"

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

/// Comparisons of which at least one holds whenever the condition does.
std::optional<Comparisons> impliedAlternatives(const DAtom* atom)
{
    if (!atom)
        return std::nullopt;
    if (atom->operation == FilterOperator::Or || atom->operation == FilterOperator::And) {
        auto left = impliedAlternatives(atom->left.get());
        auto right = impliedAlternatives(atom->right.get());
        if (atom->operation == FilterOperator::And) {
            if (!left || (right && right->size() < left->size()))
                return right;
            return left;
        }
        if (!left || !right)
            return std::nullopt;
        left->insert(left->end(), right->begin(), right->end());
        return left;
    }
    if (canTest(*atom))
        return Comparisons{atom};
    return std::nullopt;
}

/// Sets of alternatives that all hold whenever the condition does.
void collectImplied(const DAtom* atom, std::vector<Comparisons>& sets)
{
    if (atom && atom->operation == FilterOperator::And) {
        collectImplied(atom->left.get(), sets);
        collectImplied(atom->right.get(), sets);
    } else if (auto alternatives = impliedAlternatives(atom)) {
        sets.push_back(std::move(*alternatives));
    }
}

std::string word(int value)
{
    return littleEndian(static_cast<std::uint32_t>(value), 2);
}

}  // namespace

std::optional<ExtendedDescriptor> ExtendedDescriptor::describe(const DAtom& condition)
{
    std::vector<Comparisons> sets;
    collectImplied(&condition, sets);

    // Every single comparison holds, so their conjunction does; failing that, one set of alternatives.
    Comparisons required;
    for (const Comparisons& set : sets) {
        if (set.size() == 1)
            required.push_back(set.front());
    }
    if (!required.empty())
        return ExtendedDescriptor(std::move(required), Junction::And);
    if (sets.empty())
        return std::nullopt;
    return ExtendedDescriptor(*std::ranges::min_element(sets, {}, &Comparisons::size), Junction::Or);
}

int ExtendedDescriptor::size() const
{
    int length = kFixedLength;
    for (const DAtom* comparison : comparisons_)
        length += kTermHead + comparison->field->getSize();
    return length;
}

std::string ExtendedDescriptor::bytes(int recordLength) const
{
    std::string descriptor = word(size()) + std::string(kSignature) + word(kMaxRejected) + word(comparisons_.size());
    for (std::size_t index = 0; index < comparisons_.size(); ++index) {
        const DAtom* comparison = comparisons_[index];
        const DField& field = *comparison->field;
        const bool isLast = index + 1 == comparisons_.size();
        descriptor += static_cast<char>(*sharedOrder(field.getType()));
        descriptor += word(field.getSize()) + word(field.getOffset());
        descriptor += static_cast<char>(comparison->operation);
        descriptor += static_cast<char>(isLast ? Junction::Last : junction_);
        std::string constant(comparison->constant->getData().value_or(""));
        constant.resize(field.getSize());
        descriptor += constant;
    }
    return descriptor + word(1) + word(1) + word(recordLength) + word(0);
}

}  // namespace core
