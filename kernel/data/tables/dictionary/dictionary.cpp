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
    DictionaryFiles& files = files_;
    const bool opened = openFile(files.structures, folder) && checkVersion() && openFile(files.fields, folder) &&
                        openFile(files.files, folder) && openFile(files.keys[0], false, folder) &&
                        openFile(files.keys[1], true, folder) && openFile(files.segments[0], false, folder) &&
                        openFile(files.segments[1], true, folder) && openFile(files.enumerations, folder) &&
                        openFile(files.attributes, folder) && openFile(enumCache_) && openFile(fieldCache_);
    if (!opened) {
        fieldCache_.reset();
        enumCache_.reset();
        files_ = {};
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
    files_.structures->formKeyBuf(TableDefinition2::kVersionTable);
    if (files_.structures->getEQ() && files_.structures->field("VarPart").asInt() == TableDefinition2::kVersion)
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
    if (!files_.fields) {
        lastStatus_ = TableStatus::NoDatabase;
        return false;
    }
    fieldCache_->formKeyBuf(key);
    if (fieldCache_->getEQ()) {
        lastStatus_ = TableStatus::Ok;
        return true;
    }
    if constexpr (std::is_same_v<Key, int>)
        files_.fields->formKeyBuf(0, key);
    else
        files_.fields->formKeyBuf(key);
    const bool found = files_.fields->getEQ();
    lastStatus_ = files_.fields->status();
    if (found)
        cacheField();
    return found;
}

void Dictionary::cacheField()
{
    constexpr int kCachedTitle = 63;
    fieldCache_->clear();
    for (const std::string_view name : {"FieldID", "FieldName", "FieldType", "FieldSize"})
        fieldCache_->field(name) = files_.fields->field(name);
    fieldCache_->field("FieldTitle") = cut(files_.fields->field("FieldTitle").asString(), kCachedTitle);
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
    if (!files_.files)
        return std::nullopt;
    files_.files->formKeyBuf(systemName);
    if (!files_.files->getEQ())
        return std::nullopt;

    constexpr int kReadOnlyBits = 0x3;
    constexpr int kDefaultTail = 32;
    const int varSize = files_.files->field("VarSize").asInt();
    TableDescription description{
        .fileName = files_.files->field("DataFile").asString(),
        .folder = files_.files->field("Location").asString(),
        .pageSize = files_.files->field("PageSize").asInt(),
        .tailSize = files_.files->field("VarPart").asInt() == 0 ? 0
                    : varSize == 0                              ? kDefaultTail
                                                                : varSize,
        .readOnly = (files_.files->field("Flags").asInt() & kReadOnlyBits) != 0,
    };

    const int tableID = files_.files->field("TableID").asInt();
    for (bool found = files_.structures->findFirst(tableID); found; found = files_.structures->findNext(tableID))
        description.fields.push_back(
            {files_.structures->field("FieldID").asInt(), files_.structures->field("VarPart").asInt() != 0});

    const int keyID = files_.files->field("KeyID").asInt();
    description.keys = createKeys(false, keyID);
    description.specialKeys = createKeys(true, keyID);
    return description;
}

std::vector<KeyDescription> Dictionary::createKeys(bool special, int keyID)
{
    keysDefinition2& keys = *files_.keys[special];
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
    segsDefinition2& segments = *files_.segments[special];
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
    if (!files_.fields) {
        lastStatus_ = TableStatus::NoDatabase;
        return false;
    }
    fieldDefinition2& registry = *files_.fields;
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
    if (!files_.enumerations)
        return false;
    files_.enumerations->formKeyBuf(field.sysID());
    return files_.enumerations->getEQ();
}

int Dictionary::getEnumCount(const DField& field)
{
    int count = 0;
    for (bool found = hasEnum(field); found && files_.enumerations->field("FieldID").asInt() == field.sysID();
         found = files_.enumerations->getNext())
        ++count;
    return count;
}

bool Dictionary::getFirstEnum(const DField& field, DEnumDef& cursor)
{
    // The walk goes on in the order of values, so it starts at the lowest, whatever was written first.
    if (!hasEnum(field))
        return false;
    files_.enumerations->formKeyBuf(field.sysID(), std::numeric_limits<std::int16_t>::min());
    if (!files_.enumerations->getGE())
        return false;
    cursor = {&field, files_.enumerations->field("Text").asString(), files_.enumerations->field("Value").asShort()};
    return true;
}

bool Dictionary::getNextEnum(DEnumDef& cursor)
{
    if (!cursor.field || !files_.enumerations)
        return false;
    const int number = cursor.field->sysID();
    files_.enumerations->formKeyBuf(number, cursor.value);
    if (!files_.enumerations->getEQ() || !files_.enumerations->getNext() ||
        files_.enumerations->field("FieldID").asInt() != number)
        return false;
    cursor.text = files_.enumerations->field("Text").asString();
    cursor.value = files_.enumerations->field("Value").asShort();
    return true;
}

EnumText Dictionary::getEnumValue(int number, int value, int length)
{
    if (number < 0 || !files_.enumerations)
        return {};
    enumCache_->formKeyBuf(number, value);
    if (enumCache_->getEQ())
        return {cut(enumCache_->field("Text").asString(), length), true};

    const int key = files_.enumerations->getIndex();
    files_.enumerations->formKeyBuf(number, value);
    const bool found = files_.enumerations->getEQ();
    files_.enumerations->setIndex(key);
    lastStatus_ = files_.enumerations->status();
    if (!found)
        return {std::string(kUnknownEnum), false};

    const std::string text = files_.enumerations->field("Text").asString();
    enumCache_->clear();
    enumCache_->field("FieldID") = number;
    enumCache_->field("Value") = value;
    enumCache_->field("Text") = text;
    enumCache_->insertRecord();
    return {cut(text, length), true};
}

TableLocation Dictionary::getTableLocation(std::string_view name)
{
    if (!files_.files)
        return {TableStatus::NoDatabase};
    files_.files->formKeyBuf(name);
    if (!files_.files->getEQ())
        return {files_.files->status()};
    return {TableStatus::Ok, files_.files->field("DataFile").asString(), files_.files->field("Location").asString()};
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
