// Defining a table's fields and keys, and building its record from them.

#include "kernel/data/tables/database/database.h"
#include "kernel/data/tables/database/record_manager.h"
#include "kernel/data/tables/database/table_registry.h"
#include "kernel/data/tables/table.h"

#include <algorithm>

namespace core {
namespace {

constexpr int kDefaultPageSize = 1024;
constexpr int kDefaultTailSize = 32;
constexpr std::size_t kMaxKeyTitle = 32;

}  // namespace

DFieldDef DTable::makeDef(std::string_view name, FieldTypeCode type, int size) const
{
    DFieldDef definition(type, size, name, name);
    // Numbers count from 1 in the order of definition: after two fields the next definition gets
    // 3.
    definition.number = definedFieldCount_ + 1;
    return definition;
}

bool DTable::newField(const DFieldDef& definition, bool variable)
{
    if (built_)
        return false;
    auto added = std::make_unique<DField>(definition, nullptr, this);
    added->setVarFlag(variable);
    // The first definedFieldCount_ elements of fields_ are the defined fields, in order. A new one
    // goes right behind them and ahead of fields that came in another way, because layOutRecord()
    // and newSegment() rely on that prefix.
    fields_.insert(fields_.begin() + definedFieldCount_++, std::move(added));
    return true;
}

bool DTable::newField(std::string_view name, bool variable)
{
    return newKnownField(getFieldDef(name), variable);
}

bool DTable::newField(int number, bool variable)
{
    return newKnownField(getFieldDef(number), variable);
}

bool DTable::newKnownField(const std::optional<DFieldDef>& known, bool variable)
{
    return known ? newField(*known, variable) : report(TableStatus::UnknownField);
}

bool DTable::newKey(KeyFlags flags, std::string_view title)
{
    if (built_)
        return report(TableStatus::AlreadyBuilt);

    // The caller cannot make a key special; only its place after appendKeys() does. The title is
    // cut before the prefix is added, so a special key's title can reach 34 characters.
    TableKey key{.title = std::string(title.substr(0, kMaxKeyTitle)),
                 .flags = without(flags, KeyFlags::Special) | KeyFlags::ExtendedType};
    if (ordinaryKeyCount_) {
        key.title.insert(0, "* ");
        key.flags = key.flags | KeyFlags::Special | KeyFlags::Duplicates;
    }
    keys_.push_back(std::move(key));
    return true;
}

bool DTable::newSegment(DField& field, KeyType type, KeyFlags flags, int offset, int length)
{
    if (built_)
        return report(TableStatus::AlreadyBuilt);
    if (keys_.empty())
        return false;
    // The limit is for the segments of all keys together.
    if (getSgmNum() == kMaxSegments)
        return report(TableStatus::TooManySegments);

    // A segment needs a fixed place in the record, so the field must be one of this table's
    // defined fields and not variable. The search compares addresses; an equal field of another
    // table does not count.
    const auto defined = std::span(fields_).first(definedFieldCount_);
    if (field.isVariable() || std::ranges::find(defined, &field, &std::unique_ptr<DField>::get) == defined.end())
        return report(TableStatus::StructureMismatch);

    // String also stands for a type not given: with an FT_LONG field it becomes Integer. A length
    // of 0 or less takes the field's size. Each segment carries its key's flags too, since the
    // creation block has entries for segments but none for keys.
    keys_.back().segments.push_back({
        .field = &field,
        .offset = std::max(offset, 0),
        .length = length > 0 ? length : field.getSize(),
        .flags = flags | keys_.back().flags,
        .type = type == KeyType::String ? SegmentType(field.getType()) : type,
    });
    return true;
}

// Draws the line between ordinary and special keys: newKey() treats whatever follows as special.
// Once the count is set, further calls change nothing.
void DTable::appendKeys()
{
    if (!built_ && !ordinaryKeyCount_)
        ordinaryKeyCount_ = getKeyCount();
}

bool DTable::createInternal(std::string_view name, int pageSize, int tailSize)
{
    if (built_)
        return false;
    systemName_ = systemNameOf(name);
    alias_ = aliasOf(name);
    pageSize_ = pageSize > 0 ? pageSize : kDefaultPageSize;
    if (!layOutRecord(tailSize))
        return report(TableStatus::StructureMismatch);

    // The table counts as built only after its record is laid out, and is registered last. From
    // here on newField(), newKey() and newSegment() refuse.
    built_ = true;
    if (TableRegistry* registry = tableRegistry())
        registry->registerTable(*this);
    return true;
}

bool DTable::layOutRecord(int tailSize)
{
    const auto defined = std::span(fields_).first(definedFieldCount_);
    std::vector<std::unique_ptr<FFIELD>> descriptors;
    for (const auto& field : defined) {
        if (!field->isVariable())
            descriptors.push_back(std::make_unique<FFIELD>(field->getType(), field->getSize(), *this));
    }
    if (defined.empty() || (descriptors.empty() && tailSize == 0))
        return false;

    // A variable field needs a tail even if none was asked for. Two fixed fields and a variable
    // one with tailSize 0 give three descriptors, the last a tail of kDefaultTailSize.
    if (tailSize != 0 || descriptors.size() < defined.size())
        descriptors.push_back(std::make_unique<FFIELDvar>(tailSize != 0 ? tailSize : kDefaultTailSize, *this));
    if (!insert(std::move(descriptors)))
        return false;

    // The descriptors hold only the fixed fields, in order, so they need a counter of their own.
    // Fixed, variable, fixed links to atFields(0), the tail and atFields(1). This has to wait for
    // insert(), which puts the descriptors in place.
    int nextFixed = 0;
    for (const auto& field : defined)
        field->setLinked(field->isVariable() ? getTail() : atFields(nextFixed++));
    return true;
}

bool DTable::createStruct(std::string_view name, OpenFlags flags)
{
    setOpenFlags(flags);
    DataDictionary* dictionary = dataDictionary();
    if (!dictionary)
        return report(TableStatus::NoDatabase);
    const auto description = dictionary->describe(systemNameOf(name));
    if (!description)
        return report(TableStatus::KeyNotFound);

    readOnlyMark_ = description->readOnly;
    setLocation(description->fileName, description->folder);
    // Fields come before keys, because defineKeys() looks up each segment's field by number.
    for (const auto& [number, variable] : description->fields) {
        if (!newField(number, variable))
            return false;
    }
    // The table stays unbuilt here, so the caller can still add fields and keys before creating
    // it.
    if (hasAny(flags, OpenFlags::FieldsOnly))
        return true;

    if (!defineKeys(description->keys))
        return false;
    // This call must stand between the two lists: earlier, ordinary keys would be marked special;
    // later, special ones would not.
    appendKeys();
    return defineKeys(description->specialKeys) && createInternal(name, description->pageSize, description->tailSize);
}

bool DTable::defineKeys(std::span<const KeyDescription> keys)
{
    for (const KeyDescription& key : keys) {
        if (!newKey(key.flags, key.title))
            return false;
        for (const SegmentDescription& segment : key.segments) {
            DField* keyField = hasField(segment.fieldNumber);
            if (!keyField)
                return report(TableStatus::UnknownField);
            if (!newSegment(*keyField, segment.type, segment.flags, segment.offset, segment.length))
                return false;
        }
    }
    return true;
}

CreationBlock DTable::creationBlock() const
{
    // The block's keys are a view of keys_, so it must be used while the table lives and its keys
    // stay unchanged.
    return {getLenRec(), pageSize_, getTail() != nullptr, hasAny(openFlags_, OpenFlags::KeyOnly), keys_};
}

}  // namespace core
