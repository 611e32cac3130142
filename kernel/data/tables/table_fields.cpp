// Finding, adding, walking and copying the fields of a table.

#include "kernel/data/tables/database/database.h"
#include "kernel/data/tables/table.h"
#include "kernel/data/values/var_list.h"

#include <algorithm>

namespace core {
namespace {

// Has to be negative: numbers from 0 up are looked up by number, while this one sends assign() and
// counterpartOf() to the name.
constexpr int kNoNumber = -1;
constexpr std::string_view kNameless = "---";

bool holdsValue(const DField& field)
{
    return field.isLinked() && field.hasValue();
}

}  // namespace

// A lookup that misses changes the table: it appends a field, and asks for a place in the tail
// only when AddToTail is set.
DField& DTable::field(std::string_view name)
{
    DField* present = hasField(name);
    return present ? *present : addLookedUp(name, kNoNumber, getState(TableState::AddToTail));
}

DField& DTable::field(int number)
{
    DField* present = hasField(number);
    return present ? *present : addLookedUp({}, number, getState(TableState::AddToTail));
}

DField* DTable::hasField(std::string_view name) const
{
    // Names that differ only beyond kMaxName characters find the same field.
    const std::string_view kept = name.substr(0, DFieldDef::kMaxName);
    const auto found = std::ranges::find_if(fields_, [&](const auto& field) { return field->isMyName(kept); });
    return found == fields_.end() ? nullptr : found->get();
}

DField* DTable::hasField(int number) const
{
    const auto found = std::ranges::find(fields_, number, &DField::sysID);
    return found == fields_.end() ? nullptr : found->get();
}

DField& DTable::addField(std::string_view name)
{
    return addUnlessPresent(hasField(name), name, kNoNumber);
}

DField& DTable::addField(int number)
{
    return addUnlessPresent(hasField(number), {}, number);
}

// Unlike the other two overloads, this one returns a field that is already there without reporting
// FieldExists.
DField& DTable::addField(const DFieldDef& definition)
{
    if (DField* present = definition.number >= 0 ? hasField(definition.number) : hasField(definition.name))
        return *present;
    DField& added = appendField(definition);
    added.setVarFlag(getTail() != nullptr);
    added.setLinked(getTail());
    return added;
}

DField& DTable::addUnlessPresent(DField* present, std::string_view name, int number)
{
    if (!present)
        return addLookedUp(name, number, true);
    report(TableStatus::FieldExists);
    return *present;
}

DField& DTable::addLookedUp(std::string_view name, int number, bool intoTail)
{
    const auto known = name.empty() ? getFieldDef(number) : getFieldDef(name);
    if (!known) {
        // The caller still gets a usable reference. The field bypasses addField(), so it is not
        // tied to the tail here.
        DFieldDef unknown(FT_STRING, 1, name.empty() ? kNameless : name, kNameless);
        unknown.number = number;
        report(TableStatus::UnknownField);
        return appendField(unknown);
    }
    if (!intoTail)
        return appendField(*known);
    // This only sets the status; the field is added all the same.
    if (!getTail())
        report(TableStatus::NoTail);
    // The dictionary's number may belong to a field that the table already has under another name;
    // this overload then returns that field and adds no second one.
    return addField(*known);
}

DField& DTable::appendField(const DFieldDef& definition)
{
    // Each field is a separate heap object, so pointers and references to it survive the growth of
    // fields_ and last until it is removed or the table goes.
    return *fields_.emplace_back(std::make_unique<DField>(definition, nullptr, this));
}

void DTable::delField(const DField& field)
{
    const auto found = std::ranges::find(fields_, &field, &std::unique_ptr<DField>::get);
    if (found == fields_.end() || !field.isVariable())
        return;
    if (found - fields_.begin() < definedFieldCount_)
        --definedFieldCount_;
    // Later fields move down one place, so removing the field that getNextField() has just
    // returned makes the walk skip the one behind it.
    fields_.erase(found);
}

DField* DTable::getField(int index) const
{
    return index >= 0 && index < std::ssize(fields_) ? fields_[index].get() : nullptr;
}

std::vector<DField*> DTable::fields(FieldMask mask)
{
    std::vector<DField*> selected;
    // A walk of its own leaves one begun with getFirstField() undisturbed.
    FieldWalk walk{.mask = mask};
    while (DField* next = advance(walk))
        selected.push_back(next);
    return selected;
}

DField* DTable::getFirstField(FieldMask mask)
{
    walk_ = {.mask = mask};
    return getNextField();
}

DField* DTable::getNextField()
{
    return advance(walk_);
}

DField* DTable::advance(FieldWalk& walk)
{
    // The index advances only when a field was found, so a walk can go on after null: with 3
    // fields it stops at index 2, and a fourth added later is tried by the next getNextField().
    while (DField* next = getRealField(walk.index + 1, walk.mask)) {
        ++walk.index;
        if (matches(*next, walk.mask))
            return next;
    }
    return nullptr;
}

DField* DTable::getRealField(int index, FieldMask mask)
{
    if (DField* listed = getField(index))
        return listed;
    if (getTail() && hasAny(mask, FieldMask::TailItems)) {
        // An item that lacks a field gets one here, appended behind the listed ones. The next step
        // finds it listed, and the search goes on to the next number without a field. A walk with
        // TailItems can thus enlarge fields_.
        for (const int number : getTail()->itemNumbers()) {
            if (!hasField(number))
                return &addField(number);
        }
    }
    return nullptr;
}

bool DTable::matches(const DField& field, FieldMask mask) const
{
    using enum FieldMask;
    if (!field.isLinked())
        return hasAny(mask, Free);
    // Variable fields are settled before the key is looked at, so CurrentKey alone does not select
    // one even when a segment uses it.
    if (field.isVariable())
        return hasAny(mask, field.hasValue() ? VariablePresent | TailItems : VariableAbsent);
    if (hasAny(mask, Fixed))
        return true;
    const TableKey* key = getKeySpec(currentKey_);
    return hasAny(mask, CurrentKey) && key && std::ranges::count(key->segments, &field, &KeySegment::field) > 0;
}

void DTable::clear(FieldMask mask)
{
    for (DField* selected : fields(mask))
        selected->clear();
}

void DTable::removeVar()
{
    if (getTail())
        getTail()->clearAll();
}

void DTable::assign(const DField& value)
{
    if (DField* own = value.sysID() >= 0 ? hasField(value.sysID()) : hasField(value.getName()))
        *own = value;
}

void DTable::assign(const VarList& values)
{
    for (int index = 0; index < values.getCount(); ++index) {
        if (values[index]->sysID() >= 0)
            assign(*values[index]);
    }
}

void DTable::assign(DTable& other, FieldMask mask)
{
    for (const DField* foreign : other.fields(mask)) {
        // A foreign field without a value leaves this table's value as it was.
        if (holdsValue(*foreign))
            counterpartOf(*foreign) = *foreign;
    }
}

void DTable::assignByName(DTable& other)
{
    for (const DField* foreign : other.fields()) {
        DField* own = hasField(foreign->getName());
        if (!own || !holdsValue(*foreign))
            continue;
        // Stored bytes keep what the text form would lose, but their padding fits only a field of the same size.
        if (own->getSize() == foreign->getSize())
            *own = *foreign;
        else
            *own = foreign->getAsString();
    }
}

// Compares one way: a field that only this table has, or that holds no value in the other, does
// not count. A missing counterpart is added to this table by counterpartOf().
bool DTable::isEqual(DTable& other, FieldMask mask)
{
    return std::ranges::all_of(other.fields(mask), [this](const DField* foreign) {
        return !holdsValue(*foreign) || counterpartOf(*foreign) == *foreign;
    });
}

DField& DTable::counterpartOf(const DField& foreign)
{
    return foreign.sysID() >= 0 ? field(foreign.sysID()) : field(foreign.getName());
}

}  // namespace core
