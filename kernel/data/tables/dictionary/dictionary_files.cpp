/*
 * Holds the fixed layouts of the dictionary's record files and of the two memory caches, and
 * builds tables from them. A layout is a function-local static, made on the first call and shared
 * by the constructor and the name getter of its table. A constructor passes its layout to
 * defineLayout, which adds the fields and then the keys, and createStruct then opens the file or
 * builds the memory table. A key's position in its layout is the key number that the formKeyBuf
 * methods select, and the fields stand in record order, so neither can be rearranged without
 * changing the callers or the stored files.
 */
#include "kernel/data/tables/dictionary/dictionary_files.h"

#include "platform/os/encoding.h"

namespace core {
namespace {

// Page sizes go to createStruct as they are: 1024 for most of the files, 512 for the enumerations,
// attributes and classes.
constexpr int kLargePage = 1024;
constexpr int kSmallPage = 512;
// Text sizes for the layouts below. A field listed without a size keeps textSize 0 and becomes a
// 16-bit number, so a text must name one of these or its own.
constexpr int kName = 32;
constexpr int kTitle = 80;

// Key 0 finds a record by EntryID, key 1 by TableName and key 2 by ParentID, the numbers that
// fileDefinition2 selects. Parents and data file names may repeat; entry numbers and table names
// may not.
const DictionaryLayout& fileLayout()
{
    static const DictionaryLayout layout{
        "__SYSTEM_FILE__",
        "_files.ddf",
        kLargePage,
        {{"TableID"},
         {"KeyID"},
         {"TableName", kName},
         {"Title", kTitle},
         {"Location", kTitle},
         {"DataFile", kName},
         {"EntryID"},
         {"PageSize"},
         {"VarPart"},
         {"VarSize"},
         {"Flags"},
         {"ParentID"}},
        {{false, "По внутреннему номеру"_dos, {"EntryID"}},
         {false, "По имени"_dos, {"TableName"}},
         {true, "Родители"_dos, {"ParentID"}},
         {true, "По имени файла"_dos, {"DataFile"}}},
    };
    return layout;
}

// FieldID and FieldName are both unique, so a field can be found by number (key 0) or by name (key
// 1) with a single answer. Key 2 gathers the fields that share a ParentID.
const DictionaryLayout& fieldLayout()
{
    static const DictionaryLayout layout{
        "__SYSTEM_FIELD__",
        "_fields.ddf",
        kLargePage,
        {{"FieldID"},
         {"FieldName", kName},
         {"FieldType"},
         {"FieldSize"},
         {"FieldReserved"},
         {"FieldTitle", kTitle},
         {"ParentID"}},
        {{false, "По внутреннему номеру"_dos, {"FieldID"}},
         {false, "По имени"_dos, {"FieldName"}},
         {true, "По родителю"_dos, {"ParentID"}}},
    };
    return layout;
}

// Key 1 sorts a structure's records by VarPart and then FieldNum, which is the order that
// TableDefinition2::findFirst reads them in. Key 2 allows a field once in a structure, and key 3
// leads from a field to the structures that use it.
const DictionaryLayout& structureLayout()
{
    static const DictionaryLayout layout{
        "__SYSTEM_TABLE__",
        "_tbls.ddf",
        kLargePage,
        {{"TableID"}, {"FieldID"}, {"VarPart"}, {"FieldNum"}},
        {{true, "По внутреннему номеру"_dos, {"TableID"}},
         {false, "Внутренний индекс"_dos, {"TableID", "VarPart", "FieldNum"}},
         {false, "Внутренний индекс"_dos, {"TableID", "FieldID"}},
         {true, {}, {"FieldID"}}},
    };
    return layout;
}

// The normal and the special key files differ in registry name and file name alone, so a change to
// the shared fields or keys alters both.
const DictionaryLayout& keyLayout(bool special)
{
    // Both titles are spelt so in the stored dictionaries.
    static const std::string kTitle = "Внутренней индекс"_dos;
    static const std::vector<DictionaryField> kKeyFields{{"KeyID"}, {"KeyNum"}, {"KeyFlags"}, {"KeyTitle", kName}};
    // In this function kTitle is the title text and hides the size constant of the same name. Key
    // 0 holds one record for a KeyID and KeyNum; key 1 allows duplicates because a key set has
    // many keys.
    static const std::vector<DictionaryKey> kKeyKeys{{false, kTitle, {"KeyID", "KeyNum"}}, {true, kTitle, {"KeyID"}}};
    static const DictionaryLayout normal{"__SYSTEM_KEY__", "_keys.ddf", kLargePage, kKeyFields, kKeyKeys};
    static const DictionaryLayout appended{"__SP_SYSTEM_KEY__", "_sp_keys.ddf", kLargePage, kKeyFields, kKeyKeys};
    return special ? appended : normal;
}

// Eight 16-bit numbers and no text. Both segment files use this list, so its order is the record
// layout of both.
const std::vector<DictionaryField> kSegmentFields{{"KeyID"},    {"KeyNum"},  {"SegNum"},    {"SegType"},
                                                  {"SegFlags"}, {"FieldID"}, {"SegOffset"}, {"SegLength"}};
// Key 0 puts the segments of a key side by side in SegNum order, for example (2, 1, 0) before (2,
// 1, 1), and segsDefinition2::findFirst depends on that. Keys 1 and 2 are prefixes or other
// groupings, so they allow duplicates.
const std::vector<DictionaryKey> kSegmentKeys{{false, "KeyID+KeyNum+SegNum", {"KeyID", "KeyNum", "SegNum"}},
                                              {true, "KeyID+KeyNum", {"KeyID", "KeyNum"}},
                                              {true, "KeyID+FieldID", {"KeyID", "FieldID"}}};

const DictionaryLayout& segmentLayout(bool special)
{
    static const DictionaryLayout normal{"__SYSTEM_SEGMENT__", "_segs.ddf", kLargePage, kSegmentFields, kSegmentKeys};
    static const DictionaryLayout appended{"__SP_SYSTEM_SEGMENT__", "_sp_segs.ddf", kLargePage, kSegmentFields,
                                           kSegmentKeys};
    return special ? appended : normal;
}

// Shared by the enumeration file, the attribute file and the enumeration cache: a change here
// alters the records of all three.
const std::vector<DictionaryField> kValueTexts{{"FieldID"}, {"Value"}, {"Text", kTitle}};

// Key 0 lists all values of a field and so allows duplicates; key 1 finds one value. The cache of
// enumerations numbers the same two keys the other way round.
const DictionaryLayout& enumLayout()
{
    static const DictionaryLayout layout{
        "__SYSTEM_ENUM__",
        "_enums.ddf",
        kSmallPage,
        kValueTexts,
        {{true, "По номеру поля"_dos, {"FieldID"}}, {false, "Номер поля + значение"_dos, {"FieldID", "Value"}}}};
    return layout;
}

// Has the fields of the enumeration file but a single key, so FieldID with Value is key 0 here and
// key 1 there.
const DictionaryLayout& attributeLayout()
{
    static const DictionaryLayout layout{"__SYSTEM_ATTRIB__",
                                         "_attribs.ddf",
                                         kSmallPage,
                                         kValueTexts,
                                         {{false, "Номер поля + значение"_dos, {"FieldID", "Value"}}}};
    return layout;
}

const DictionaryLayout& classLayout()
{
    static const DictionaryLayout layout{
        "__SYSTEM_CLASS__",
        "_classes.ddf",
        kSmallPage,
        {{"ClassID"}, {"ClassName", kName}, {"ClassTitle", kTitle}, {"ClassWord1"}, {"ClassWord2"}},
        {{false, {}, {"ClassID"}}},
    };
    return layout;
}

// FieldIDExp is unique, so key 0 finds one record. Keys 1 to 3 all start with TableIDImp and
// differ in the second segment, which lets invertDefinition2::formKeyBuf fill them in the same
// way.
const DictionaryLayout& inversionLayout()
{
    static const DictionaryLayout layout{
        "__SYSTEM_INVERT__",
        "_inverts.ddf",
        kLargePage,
        {{"FieldIDExp"}, {"TableIDImp"}, {"FieldIDImp"}, {"FieldIDShow"}, {"KeyNumImp"}},
        {{false, "FieldIDExp", {"FieldIDExp"}},
         {true, "TableIDImp+FieldIDImp", {"TableIDImp", "FieldIDImp"}},
         {true, "TableIDImp+FieldIDShow", {"TableIDImp", "FieldIDShow"}},
         {true, "TableIDImp+KeyNumImp", {"TableIDImp", "KeyNumImp"}}},
    };
    return layout;
}

// Keeps five of the registry's seven fields, with a title of 64 characters against 80 in the file.
// A cache has no file name and a page size of 0, since its constructor passes neither to
// createStruct.
const DictionaryLayout& fieldCache()
{
    static const DictionaryLayout layout{
        "__CASH_FIELD__",
        {},
        0,
        {{"FieldID"}, {"FieldName", kName}, {"FieldType"}, {"FieldSize"}, {"FieldTitle", 64}},
        {{false, {}, {"FieldID"}}, {false, {}, {"FieldName"}}},
    };
    return layout;
}

// Key 0 is FieldID with Value and key 1 is FieldID alone, the reverse of the enumeration file. A
// key number taken from one table therefore selects the wrong key in the other.
const DictionaryLayout& enumerationCache()
{
    static const DictionaryLayout layout{
        "__CASH_ENUM__", {}, 0, kValueTexts, {{false, {}, {"FieldID", "Value"}}, {true, {}, {"FieldID"}}},
    };
    return layout;
}

// Both caches start without contents and are filled as lookups are made, so they must be creatable
// and writable, unlike the dictionary files under kDictionaryFlags.
constexpr OpenFlags kCacheFlags = OpenFlags::Fixed | OpenFlags::CreateIfMissing | OpenFlags::ReadWrite;

}  // namespace

// Adds all fields before the first key, because a segment is looked up by field name in the table
// itself. A segment belongs to the key added just before it, so the nested loop must keep this
// order.
void defineLayout(DTable& table, const DictionaryLayout& layout)
{
    for (const auto& [name, textSize] : layout.fields) {
        // {"TableID"} has size 0 and becomes FT_SHORT; {"TableName", 32} becomes an FT_STRING of
        // size 32.
        table.newField(textSize == 0 ? table.makeDef(name, FT_SHORT) : table.makeDef(name, FT_STRING, textSize));
    }
    for (const auto& [duplicates, title, segments] : layout.keys) {
        // The bool of the layout adds Duplicates; Modifiable is set on all keys.
        table.newKey(duplicates ? KeyFlags::Duplicates | KeyFlags::Modifiable : KeyFlags::Modifiable, title);
        for (const std::string_view segment : segments)
            table.newSegment(table.field(segment));
    }
}

DictionaryFile::DictionaryFile(const DictionaryLayout& layout, std::string_view folder, OpenFlags flags,
                               bool dictionaryMark)
{
    // createStruct comes last because it works from the fields, keys and mark set before it. A
    // failure to open does not throw here: the caller learns of it from isReady() or status().
    defineLayout(*this, layout);
    if (dictionaryMark)
        markDictionaryTable();
    createStruct(layout.registryName, flags, layout.pageSize, 0, layout.fileName, folder);
}

fileDefinition2::fileDefinition2(std::string_view folder, OpenFlags flags) : DictionaryFile(fileLayout(), folder, flags)
{}

fieldDefinition2::fieldDefinition2(std::string_view folder, OpenFlags flags)
    : DictionaryFile(fieldLayout(), folder, flags)
{}

void fieldDefinition2::formKeyBuf(int key, int value)
{
    // Key 1 is by FieldName, a text, so a number must not be put in it. For such a key the table
    // keeps the index and field values it had.
    if (key == 0 || key == 2)
        selectKey(key, value);
}

TableDefinition2::TableDefinition2(std::string_view folder, OpenFlags flags)
    : DictionaryFile(structureLayout(), folder, flags)
{}

keysDefinition2::keysDefinition2(bool special, std::string_view folder, OpenFlags flags)
    : DictionaryFile(keyLayout(special), folder, flags)
{}

segsDefinition2::segsDefinition2(bool special, std::string_view folder, OpenFlags flags)
    : DictionaryFile(segmentLayout(special), folder, flags)
{}

enumDefinition2::enumDefinition2(std::string_view folder, OpenFlags flags) : DictionaryFile(enumLayout(), folder, flags)
{}

attribDefinition2::attribDefinition2(std::string_view folder, OpenFlags flags)
    : DictionaryFile(attributeLayout(), folder, flags)
{}

// Passes false for the dictionary mark, which the other files of the dictionary take by default,
// because this one is opened for writing.
classDefinition2::classDefinition2(std::string_view folder, OpenFlags flags)
    : DictionaryFile(classLayout(), folder, flags, false)
{}

invertDefinition2::invertDefinition2(std::string_view folder, OpenFlags flags)
    : DictionaryFile(inversionLayout(), folder, flags)
{}

void invertDefinition2::formKeyBuf(int kind, int tableIDImp, int second)
{
    // Key 0 has a single segment, and selectKey does not check how many a key has: two values
    // given to it would run past the end of its segments.
    if (kind >= 1 && kind <= 3)
        selectKey(kind, tableIDImp, second);
}

fieldCash2::fieldCash2()
{
    defineLayout(*this, fieldCache());
    createStruct(fieldCache().registryName, kCacheFlags);
}

enumCash2::enumCash2()
{
    defineLayout(*this, enumerationCache());
    createStruct(enumerationCache().registryName, kCacheFlags);
}

// This getter and those below return views of string literals held by the static layouts, so a
// result stays valid for the rest of the process.
std::string_view getFileDefName2()
{
    return fileLayout().registryName;
}

std::string_view getFieldDefName2()
{
    return fieldLayout().registryName;
}

std::string_view getTableDefName2()
{
    return structureLayout().registryName;
}

std::string_view getKeysDefName2(bool special)
{
    return keyLayout(special).registryName;
}

std::string_view getSegsDefName2(bool special)
{
    return segmentLayout(special).registryName;
}

std::string_view getEnumDefName2()
{
    return enumLayout().registryName;
}

std::string_view getAttrDefName2()
{
    return attributeLayout().registryName;
}

std::string_view getEnumCashName2()
{
    return enumerationCache().registryName;
}

std::string_view getClassDefName2()
{
    return classLayout().registryName;
}

std::string_view getInvertDefName2()
{
    return inversionLayout().registryName;
}

std::string_view getFieldCashName2()
{
    return fieldCache().registryName;
}

}  // namespace core
