/*
 * Builds a dictionary for tests, row by row, through the dictionary's own table classes in one
 * folder. A row is a list of name and value pairs, which insert() assigns to the fields of a table
 * before it stores the record. Constructing a DictionaryWriter sets up the tables and writes the
 * version row; the add methods then fill in the rest. Rows refer to each other by the numbers the
 * caller passes, and nothing here checks that these agree.
 */
#pragma once

#include "kernel/data/tables/dictionary/dictionary_files.h"
#include "tests/support/folders.h"

#include <gmock/gmock.h>
#include <variant>

namespace core::test_dictionary {

using Value = std::variant<int, std::string_view>;
using Record = std::initializer_list<std::pair<std::string_view, Value>>;

// ASSERT_TRUE returns from the function it stands in, so it needs one that returns void; a
// constructor could not hold it. A failed insertion fails the test but ends this call alone, and
// the caller carries on with its next row.
inline void insert(DTable& file, Record record)
{
    // One table object serves many rows, and a record may name fewer fields than the row before
    // it: the version row sets two, addStructureField() four.
    file.clear();
    for (const auto& item : record)
        std::visit([&](const auto& each) { file.field(item.first) = each; }, item.second);
    ASSERT_TRUE(file.insertRecord()) << file.getSystemName() << " " << static_cast<int>(file.status());
}

/// Writes a dictionary through the dictionary's own tables, as the tools that make one do.
struct DictionaryWriter {
    explicit DictionaryWriter(std::string_view folder, int version = TableDefinition2::kVersion) : folder(folder)
    {
        insert(structures, {{"TableID", TableDefinition2::kVersionTable}, {"VarPart", version}});
    }

    void addField(int id, std::string_view name, FieldTypeCode type, int size = 0)
    {
        insert(fields, {{"FieldID", id},
                        {"FieldName", name},
                        {"FieldType", static_cast<int>(type)},
                        {"FieldSize", size},
                        {"FieldTitle", name}});
    }

    // KeyID and EntryID repeat the table's id, so the keys of table 5 are added with addKey(5,
    // ...).
    void addTable(int id, std::string_view name, std::string_view dataFile, int flags = 0, int varPart = 0,
                  int pageSize = 0)
    {
        insert(files, {{"TableID", id},
                       {"KeyID", id},
                       {"TableName", name},
                       {"Location", folder},
                       {"DataFile", dataFile},
                       {"EntryID", id},
                       {"PageSize", pageSize},
                       {"VarPart", varPart},
                       {"Flags", flags}});
    }

    // These rows share a table with the version row, where VarPart holds the version instead.
    void addStructureField(int tableID, int fieldID, int varPart, int fieldNum)
    {
        insert(structures, {{"TableID", tableID}, {"FieldID", fieldID}, {"VarPart", varPart}, {"FieldNum", fieldNum}});
    }

    void addKey(int keyID, int keyNum, int flags, std::string_view title, bool special = false)
    {
        insert(special ? specialKeys : keys,
               {{"KeyID", keyID}, {"KeyNum", keyNum}, {"KeyFlags", flags}, {"KeyTitle", title}});
    }

    // Pass the same `special` as for the key, or the segment lands in the other pair of tables.
    void addSegment(int keyID, int keyNum, int segNum, int fieldID, int length = 0, int offset = 0, int type = 0,
                    bool special = false)
    {
        insert(special ? specialSegments : segments, {{"KeyID", keyID},
                                                      {"KeyNum", keyNum},
                                                      {"SegNum", segNum},
                                                      {"SegType", type},
                                                      {"FieldID", fieldID},
                                                      {"SegOffset", offset},
                                                      {"SegLength", length}});
    }

    void addEnum(int fieldID, int value, std::string_view text)
    {
        insert(enums, {{"FieldID", fieldID}, {"Value", value}, {"Text", text}});
    }

    // Must stay ahead of the tables: members are initialized in the order of declaration, and each
    // table is given this string.
    std::string folder;
    TableDefinition2 structures{folder, kNewDictionaryFlags};
    fieldDefinition2 fields{folder, kNewDictionaryFlags};
    fileDefinition2 files{folder, kNewDictionaryFlags};
    keysDefinition2 keys{false, folder, kNewDictionaryFlags};
    keysDefinition2 specialKeys{true, folder, kNewDictionaryFlags};
    segsDefinition2 segments{false, folder, kNewDictionaryFlags};
    segsDefinition2 specialSegments{true, folder, kNewDictionaryFlags};
    enumDefinition2 enums{folder, kNewDictionaryFlags};
    attribDefinition2 attributes{folder, kNewDictionaryFlags};
};

}  // namespace core::test_dictionary
