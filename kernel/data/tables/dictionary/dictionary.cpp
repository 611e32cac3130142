#include "kernel/data/tables/dictionary/dictionary.h"

#include "kernel/data/tables/database/database.h"

#include <limits>

namespace core {
namespace {

constexpr int kRegistrationTries = 100;
constexpr std::string_view kUnknownEnum = "---";

bool isSized(FieldTypeCode type)
{
    return type == FT_STRING || type == FT_BLOCK;
}

std::string cut(std::string text, int length)
{
    if (length >= 0 && std::ssize(text) > length)
        text.resize(length);
    return text;
}

}  // namespace

Dictionary::Dictionary(std::string_view folder)
{
    if (!openFile(structures_, folder) || !checkVersion() || !openFile(fields_, folder) || !openFile(files_, folder) ||
        !openFile(keys_[0], false, folder) || !openFile(keys_[1], true, folder) ||
        !openFile(segments_[0], false, folder) || !openFile(segments_[1], true, folder) ||
        !openFile(enumerations_, folder) || !openFile(attributes_, folder) || !openFile(enumCache_) ||
        !openFile(fieldCache_)) {
        fieldCache_.reset();
        enumCache_.reset();
        attributes_.reset();
        enumerations_.reset();
        segments_[1].reset();
        segments_[0].reset();
        keys_[1].reset();
        keys_[0].reset();
        files_.reset();
        fields_.reset();
        structures_.reset();
    }
}

Dictionary::~Dictionary() = default;

template <class Table, class... Arguments>
bool Dictionary::openFile(std::unique_ptr<Table>& table, Arguments&&... arguments)
{
    table = std::make_unique<Table>(std::forward<Arguments>(arguments)...);
    if (table->isOpened())
        return true;
    status_ = table->status() == TableStatus::Ok ? TableStatus::FileNotFound : table->status();
    return false;
}

bool Dictionary::checkVersion()
{
    structures_->formKeyBuf(TableDefinition2::kVersionTable);
    if (structures_->getEQ() && structures_->field("VarPart").asInt() == TableDefinition2::kVersion)
        return true;
    status_ = TableStatus::WrongDictionaryVersion;
    return false;
}

std::optional<DFieldDef> Dictionary::getFieldDef(int number)
{
    if (!findField(number))
        return std::nullopt;
    return cachedDefinition();
}

std::optional<DFieldDef> Dictionary::getFieldDef(std::string_view name)
{
    if (!findField(name))
        return std::nullopt;
    return cachedDefinition();
}

template <class Key>
bool Dictionary::findField(const Key& key)
{
    if (!fields_) {
        lastStatus_ = TableStatus::NoDatabase;
        return false;
    }
    fieldCache_->formKeyBuf(key);
    if (fieldCache_->getEQ()) {
        lastStatus_ = TableStatus::Ok;
        return true;
    }
    if constexpr (std::is_same_v<Key, int>)
        fields_->formKeyBuf(0, key);
    else
        fields_->formKeyBuf(key);
    const bool found = fields_->getEQ();
    lastStatus_ = fields_->status();
    if (found)
        cacheField();
    return found;
}

void Dictionary::cacheField()
{
    constexpr int kCachedTitle = 63;
    fieldCache_->clear();
    for (const std::string_view name : {"FieldID", "FieldName", "FieldType", "FieldSize"})
        fieldCache_->field(name) = fields_->field(name);
    fieldCache_->field("FieldTitle") = cut(fields_->field("FieldTitle").asString(), kCachedTitle);
    fieldCache_->insertRecord();
}

DFieldDef Dictionary::cachedDefinition()
{
    const auto type = FieldTypeCode(fieldCache_->field("FieldType").asInt());
    const int size = fieldCache_->field("FieldSize").asInt();
    DFieldDef definition(type, size == 0 ? kDefaultSize : size, fieldCache_->field("FieldName").asString(),
                         fieldCache_->field("FieldTitle").asString());
    definition.number = fieldCache_->field("FieldID").asInt();
    return definition;
}

std::optional<TableDescription> Dictionary::describe(std::string_view systemName)
{
    if (!files_)
        return std::nullopt;
    files_->formKeyBuf(systemName);
    if (!files_->getEQ())
        return std::nullopt;

    constexpr int kReadOnlyBits = 0x3;
    constexpr int kDefaultTail = 32;
    const int varSize = files_->field("VarSize").asInt();
    TableDescription description{
        .fileName = files_->field("DataFile").asString(),
        .folder = files_->field("Location").asString(),
        .pageSize = files_->field("PageSize").asInt(),
        .tailSize = files_->field("VarPart").asInt() == 0 ? 0
                    : varSize == 0                        ? kDefaultTail
                                                          : varSize,
        .readOnly = (files_->field("Flags").asInt() & kReadOnlyBits) != 0,
    };

    const int tableID = files_->field("TableID").asInt();
    for (bool found = structures_->findFirst(tableID); found; found = structures_->findNext(tableID))
        description.fields.push_back(
            {structures_->field("FieldID").asInt(), structures_->field("VarPart").asInt() != 0});

    const int keyID = files_->field("KeyID").asInt();
    description.keys = createKeys(false, keyID);
    description.specialKeys = createKeys(true, keyID);
    return description;
}

std::vector<KeyDescription> Dictionary::createKeys(bool special, int keyID)
{
    keysDefinition2& keys = *keys_[special];
    std::vector<KeyDescription> described;
    keys.formKeyBuf(keyID, 0);
    for (bool found = keys.getGE(); found && keys.field("KeyID").asInt() == keyID; found = keys.getNext()) {
        const int keyNum = keys.field("KeyNum").asInt();
        described.push_back({KeyFlags(keys.field("KeyFlags").asInt()), keys.field("KeyTitle").asString(),
                             segmentsOf(special, keyID, keyNum)});
    }
    return described;
}

std::vector<SegmentDescription> Dictionary::segmentsOf(bool special, int keyID, int keyNum)
{
    segsDefinition2& segments = *segments_[special];
    std::vector<SegmentDescription> described;
    for (bool found = segments.findFirst(keyID, keyNum); found; found = segments.findNext(keyID, keyNum)) {
        described.push_back({segments.field("FieldID").asInt(), KeyType(segments.field("SegType").asInt()),
                             KeyFlags(segments.field("SegFlags").asInt()), segments.field("SegOffset").asInt(),
                             segments.field("SegLength").asInt()});
    }
    return described;
}

bool Dictionary::registerField(const DFieldDef& definition)
{
    if (!fields_) {
        lastStatus_ = TableStatus::NoDatabase;
        return false;
    }
    fieldDefinition2& registry = *fields_;
    registry.setIndex(0);
    for (int attempt = 0; attempt < kRegistrationTries; ++attempt) {
        int last = 0;
        if (registry.getLast())
            last = registry.field("FieldID").asInt();
        else if (registry.status() != TableStatus::EndOfTable)
            break;

        registry.clear();
        registry.field("FieldID") = last + 1;
        registry.field("FieldName") = definition.name;
        registry.field("FieldType") = static_cast<int>(definition.type);
        registry.field("FieldSize") = isSized(definition.type) ? definition.size : 0;
        registry.field("FieldReserved") = 0;
        registry.field("FieldTitle") = definition.title;
        if (registry.insertRecord(true)) {
            lastStatus_ = TableStatus::Ok;
            return true;
        }
    }
    lastStatus_ = registry.status();
    return false;
}

bool Dictionary::hasEnum(const DField& field)
{
    if (!enumerations_)
        return false;
    enumerations_->formKeyBuf(field.sysID());
    return enumerations_->getEQ();
}

int Dictionary::getEnumCount(const DField& field)
{
    int count = 0;
    for (bool found = hasEnum(field); found && enumerations_->field("FieldID").asInt() == field.sysID();
         found = enumerations_->getNext())
        ++count;
    return count;
}

bool Dictionary::getFirstEnum(const DField& field, DEnumDef& cursor)
{
    // The walk goes on in the order of values, so it starts at the lowest, whatever was written first.
    if (!hasEnum(field))
        return false;
    enumerations_->formKeyBuf(field.sysID(), std::numeric_limits<std::int16_t>::min());
    if (!enumerations_->getGE())
        return false;
    cursor = {&field, enumerations_->field("Text").asString(), enumerations_->field("Value").asShort()};
    return true;
}

bool Dictionary::getNextEnum(DEnumDef& cursor)
{
    if (!cursor.field || !enumerations_)
        return false;
    const int number = cursor.field->sysID();
    enumerations_->formKeyBuf(number, cursor.value);
    if (!enumerations_->getEQ() || !enumerations_->getNext() || enumerations_->field("FieldID").asInt() != number)
        return false;
    cursor.text = enumerations_->field("Text").asString();
    cursor.value = enumerations_->field("Value").asShort();
    return true;
}

EnumText Dictionary::getEnumValue(int number, int value, int length)
{
    if (number < 0 || !enumerations_)
        return {};
    enumCache_->formKeyBuf(number, value);
    if (enumCache_->getEQ())
        return {cut(enumCache_->field("Text").asString(), length), true};

    const int key = enumerations_->getIndex();
    enumerations_->formKeyBuf(number, value);
    const bool found = enumerations_->getEQ();
    enumerations_->setIndex(key);
    lastStatus_ = enumerations_->status();
    if (!found)
        return {std::string(kUnknownEnum), false};

    const std::string text = enumerations_->field("Text").asString();
    enumCache_->clear();
    enumCache_->field("FieldID") = number;
    enumCache_->field("Value") = value;
    enumCache_->field("Text") = text;
    enumCache_->insertRecord();
    return {cut(text, length), true};
}

TableLocation Dictionary::getTableLocation(std::string_view name)
{
    if (!files_)
        return {TableStatus::NoDatabase};
    files_->formKeyBuf(name);
    if (!files_->getEQ())
        return {files_->status()};
    return {TableStatus::Ok, files_->field("DataFile").asString(), files_->field("Location").asString()};
}

Dictionary* theDictionary()
{
    return dynamic_cast<Dictionary*>(dataDictionary());
}

bool registerField(const DFieldDef& definition)
{
    Dictionary* dictionary = theDictionary();
    const bool registered = dictionary && dictionary->registerField(definition);
    setDBStatus(dictionary ? dictionary->lastStatus() : TableStatus::NoDatabase);
    return registered;
}

bool hasEnum(const DField* field)
{
    Dictionary* dictionary = theDictionary();
    return dictionary && field && dictionary->hasEnum(*field);
}

int getEnumCount(const DField* field)
{
    Dictionary* dictionary = theDictionary();
    return dictionary && field ? dictionary->getEnumCount(*field) : 0;
}

bool getFirstEnum(const DField* field, DEnumDef& cursor)
{
    Dictionary* dictionary = theDictionary();
    return dictionary && field && dictionary->getFirstEnum(*field, cursor);
}

bool getNextEnum(DEnumDef& cursor)
{
    Dictionary* dictionary = theDictionary();
    return dictionary && dictionary->getNextEnum(cursor);
}

EnumText getEnumValue(const DField* field, int length)
{
    if (!field)
        return {};
    return getEnumValue(field->sysID(), field->asInt(), length);
}

EnumText getEnumValue(int number, int value, int length)
{
    Dictionary* dictionary = theDictionary();
    return dictionary ? dictionary->getEnumValue(number, value, length) : EnumText{};
}

TableLocation getTableLocation(std::string_view name)
{
    Dictionary* dictionary = theDictionary();
    return dictionary ? dictionary->getTableLocation(name) : TableLocation{TableStatus::NoDatabase};
}

enumDefinition2* enumDB()
{
    Dictionary* dictionary = theDictionary();
    return dictionary ? dictionary->enumDB() : nullptr;
}

attribDefinition2* attribDB()
{
    Dictionary* dictionary = theDictionary();
    return dictionary ? dictionary->attribDB() : nullptr;
}

}  // namespace core
