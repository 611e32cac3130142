/*
 * Parses the input as a filter over a table with one field of each listed type, then evaluates the
 * condition and a copy of it on the same record.
 */
#include "kernel/data/tables/filters/filter_parser.h"
#include "kernel/data/tables/memory/memory_table.h"

#include <cstdlib>

// A text is refused with a status, or gives a condition that its copy agrees with.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using enum core::FieldTypeCode;
    core::setMoneyException([](std::string_view) {});
    core::MemoryTable table;
    // The fields are named A to H in the order of the types, so D is the money field.
    char name = 'A';
    for (const auto type : {FT_LONG, FT_STRING, FT_BLOCK, FT_MONEY, FT_DATE, FT_TIME, FT_DBF_NUMERIC, FT_DBF_DATE})
        table.newField(table.makeDef(std::string(1, name++), type));
    table.createStruct("T");

    const core::Condition condition = core::setFilterExpr({reinterpret_cast<const char*>(data), size}, table);
    // A refusal may leave any status; only a condition given along with an error aborts.
    if (condition && core::getFilterStatus() != core::TableStatus::Ok)
        std::abort();
    if (core::isTrueRecord(condition.get()) != core::isTrueRecord(core::systemCopyFilter(condition.get()).get()))
        std::abort();
    return 0;
}
