#pragma once

#include "kernel/data/tables/dbase/dbf_table.h"
#include "kernel/data/tables/memory/memory_table.h"
#include "tests/support/folders.h"

#include <gmock/gmock.h>

namespace core {

/// A dBASE table of ID(10) and TYPE in "rows.dbf". With the usual TYPE(5) its header has 98 bytes and a record 16.
class Rows : public DBFTable {
public:
    explicit Rows(const test::TempFolder& folder, bool sharing = false, OpenFlags flags = OpenFlags::Usual,
                  int typeWidth = 5)
        : DBFTable(sharing)
    {
        newField(makeDef("ID", FT_DBF_CHAR, 10));
        newField(makeDef("TYPE", FT_DBF_CHAR, typeWidth));
        createStruct("ROWS", flags, "rows.dbf", folder.path());
    }

    static constexpr Position offsetOf(int number) { return 98 + 16 * number; }
};

/// A memory table of the longs ID and TYPE. Key 0 is ID; key 1, with duplicates, is TYPE; key 2 is TYPE and ID.
class Numbers : public MemoryTable {
public:
    explicit Numbers(OpenFlags flags = OpenFlags::ReadWrite, std::string_view name = "NUMBERS")
    {
        newField(makeDef("ID", FT_LONG));
        newField(makeDef("TYPE", FT_LONG));
        newKey(KeyFlags::Unique, "ID");
        newSegment(field("ID"));
        newKey(KeyFlags::Duplicates, "TYPE");
        newSegment(field("TYPE"));
        newKey(KeyFlags::Unique, "TYPE and ID");
        newSegment(field("TYPE"));
        newSegment(field("ID"));
        createStruct(name, flags);
    }
};

inline bool addRow(DTable& table, int id, int type = 0)
{
    table.field("ID") = id;
    table.field("TYPE") = type;
    return table.insertRecord();
}

/// Rows 1 to `count`, whose TYPE is the last digit of their ID.
inline void addRows(DTable& table, int count)
{
    for (int id = 1; id <= count; ++id)
        ASSERT_TRUE(addRow(table, id, id % 10));
}

inline int idOf(DTable& table)
{
    return table.field("ID").asInt();
}

/// Of the rows that pass the table's filters.
inline std::vector<int> idsOf(DTable& table)
{
    std::vector<int> ids;
    for (bool found = table.getFirstFilter(); found; found = table.getNextFilter())
        ids.push_back(idOf(table));
    return ids;
}

inline std::vector<int> idsOf(DTable&& table)
{
    return idsOf(table);
}

}  // namespace core

/// An operation that must fail and leave that status in the table.
#define EXPECT_REFUSED(table, operation, expected)                                                                     \
    do {                                                                                                               \
        EXPECT_FALSE((table).operation);                                                                               \
        EXPECT_EQ((table).status(), core::TableStatus::expected);                                                      \
    } while (false)
