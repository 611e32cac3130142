/*
 * Cuts the input into a table, its index definitions and an index file, then walks the table in
 * both directions, searches it and adds a row. The three files are written anew for each input
 * into one folder that lasts the whole run, so the row added by one input is gone before the next.
 */
#include "kernel/data/tables/dbase/dbf_table.h"
#include "tests/support/folders.h"

#include <cstdlib>

namespace {

constexpr std::string_view kNextFile = "\n--\n";

std::string_view takeFile(std::string_view& input)
{
    const std::string_view file = input.substr(0, input.find(kNextFile));
    // Without a separator the whole input is taken, and the minimum keeps the cut within it. For
    // "a\n--\nb" the file is "a", 1 + 4 characters go, and "b" is left.
    input.remove_prefix(std::min(input.size(), file.size() + kNextFile.size()));
    return file;
}

void readEverything(core::DTable& table)
{
    for (bool found = table.getFirst(); found; found = table.getNext()) {
        for (const core::DField* field : table.fields())
            static_cast<void>(field->asString());
    }
    for (bool found = table.getLast(); found; found = table.getPrev())
        table.goToPos(table.getPos());
    for (const auto search : {&core::DTable::getEQ, &core::DTable::getGR, &core::DTable::getLE})
        (table.*search)();
}

}  // namespace

// The input is a table, its index definitions and the index file "i", one after another.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const test::TempFolder folder;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"t.dbf", "t.dbi", "i"})
        folder.write(name, takeFile(input));

    // The last argument is true for inputs of odd size, so both settings get tried.
    core::DBFTable table("T", core::OpenFlags::Usual, "t.dbf", folder.path(), size % 2 == 1);
    readEverything(table);
    if (table.setIndex(1))
        readEverything(table);
    if (!table.isOpened())
        return 0;

    // Whatever opens must open again, and give back a row that is added to it.
    if (!table.reopen(core::OpenFlags::Usual))
        std::abort();
    table.beginBatch();
    table.getFirst();
    // Copied before the insertion, as the record's image is read again afterwards from the last
    // row.
    const std::string added(table.recordImage());
    if (!table.insertRecord() || !table.getLast() || table.recordImage() != added)
        std::abort();
    return 0;
}
