/*
 * Builds the list from entries that pair a field pointer, used for every access, with an owner
 * that is null when the field belongs to the caller. The overloads for plain values create a typed
 * field and hand it to the overload that takes ownership. Lookups by index, number or name return
 * the field itself, so writing to it changes the list's value.
 */
#include "kernel/data/values/var_list.h"

#include "kernel/data/binding/handles.h"

#include <algorithm>

namespace core {
namespace {

template <class Value>
std::unique_ptr<DField> freeField(FieldTypeCode type, const Value& value)
{
    // The type is fixed first and the value assigned to the finished field.
    auto field = std::make_unique<DField>(type);
    *field = value;
    return field;
}

}  // namespace

DField& VarList::add(char byte)
{
    return add(freeField(FT_BYTE, byte));
}

DField& VarList::add(int number)
{
    return add(freeField(FT_SHORT, number));
}

DField& VarList::addLong(std::int32_t number)
{
    return add(freeField(FT_LONG, number));
}

DField& VarList::add(std::string_view text)
{
    return add(freeField(FT_STRING, text));
}

DField& VarList::add(const Money& amount)
{
    return add(freeField(FT_MONEY, amount));
}

DField& VarList::add(const OdbDate& date)
{
    return add(freeField(FT_DATE, date));
}

DField& VarList::add(const OdbTime& time)
{
    return add(freeField(FT_TIME, time));
}

DField& VarList::add(const SystemObject* object)
{
    return addLong(toHandle(object));
}

DField& VarList::add(DField& field)
{
    // With no owner in the entry, removing it leaves the caller's field alive.
    entries_.push_back({&field, nullptr});
    return field;
}

DField& VarList::add(std::unique_ptr<DField> field)
{
    // Taken before the pointer is moved away. The field lives on the heap, so this reference stays
    // good when `entries_` grows and moves its entries.
    DField& added = *field;
    entries_.push_back({&added, std::move(field)});
    return added;
}

DField* VarList::item(int index) const
{
    return index >= 0 && index < getCount() ? entries_[index].field : nullptr;
}

DField* VarList::findItem(int number) const
{
    // Gives the earliest match when several fields share a number.
    const auto found = std::ranges::find(entries_, number, [](const Entry& entry) { return entry.field->sysID(); });
    return found == entries_.end() ? nullptr : found->field;
}

DField* VarList::findItem(std::string_view name) const
{
    const auto found =
        std::ranges::find_if(entries_, [name](const Entry& entry) { return entry.field->isMyName(name); });
    return found == entries_.end() ? nullptr : found->field;
}

bool VarList::del(int index)
{
    if (!item(index))
        return false;
    // Destroys the field if the list owns it, so pointers to it end here. Later values move down
    // one index.
    entries_.erase(entries_.begin() + index);
    return true;
}

bool VarList::delField(std::string_view name)
{
    // The view may be the name of a field that is about to go.
    const std::string wanted(name);
    return std::erase_if(entries_, [&](const Entry& entry) { return entry.field->isMyName(wanted); }) > 0;
}

bool VarList::delField(int number)
{
    return std::erase_if(entries_, [number](const Entry& entry) { return entry.field->sysID() == number; }) > 0;
}

}  // namespace core
