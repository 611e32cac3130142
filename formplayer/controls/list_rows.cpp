/*
 * Keeps the rows of a list box in a memory table and converts them to and from fixed-width text.
 * The constructor builds the table from the column parameters, and columns_ then steers both
 * directions: assign cuts a row into fields, read joins them again. Reading moves the table's
 * position, so read goes back to the user's row afterwards and keeps its own place in lastRead_.
 */
#include "formplayer/controls/list_rows.h"

#include "kernel/data/text/text.h"
#include "view/list_fields.h"

namespace formdesk {
namespace {

core::FieldTypeCode typeOf(char letter)
{
    switch (letter) {
    case 'd':
        return core::FT_DATE;
    case 'm':
        return core::FT_MONEY;
    case 'n':
        return core::FT_LONG;
    default:
        return core::FT_STRING;
    }
}

}  // namespace

ListRows::ListRows(const std::vector<std::string>& params)
{
    for (const auto& [name, letter, width, title] : wxf::listColumns(params)) {
        const core::FieldTypeCode type = typeOf(letter);
        const int size = type == core::FT_STRING ? width + 1 : core::kDefaultSize;  // with its terminator
        // Only an accepted field gets a column, so the index below matches the table's field
        // order.
        if (table_.newField(table_.makeDef(name, type, size)))
            columns_.push_back({nullptr, width, title});
    }
    if (!table_.createStruct("__LIST__", core::OpenFlags::Usual))
        columns_.clear();
    for (int index = 0; Column & column : columns_)
        column.field = table_.getField(index++);
}

void ListRows::assign(std::string_view row)
{
    for (const Column& column : columns_) {
        // With widths 5 and 3, "Rent 12 " gives Rent and 12. A short row leaves the last cells
        // empty, and removing cell.size() rather than the width keeps remove_prefix within the
        // row.
        const std::string_view cell = row.substr(0, column.width);
        *column.field = core::stripRight(cell);
        row.remove_prefix(cell.size());
    }
}

void ListRows::add(std::string_view row)
{
    assign(row);
    table_.insertRecord();
}

void ListRows::replaceCurrent(std::string_view row)
{
    assign(row);
    table_.updateRecord();
}

void ListRows::removeCurrent()
{
    if (table_.deleteRecord() && !table_.getNext())
        table_.getLast();
}

bool ListRows::moveTo(wxf::ListRow which)
{
    if (which == wxf::ListRow::First)
        return table_.getFirst();
    if (which == wxf::ListRow::Current)
        return table_.goToPos(table_.getPos());
    // Any other request counts from the row last read, not from the user's choice, so repeated
    // reads walk the table.
    table_.goToPos(lastRead_);
    return table_.getNext();
}

std::string ListRows::read(wxf::ListRow which)
{
    const core::Position current = table_.getPos();
    std::string row;
    if (moveTo(which)) {
        lastRead_ = table_.getPos();
        for (const Column& column : columns_) {
            std::string cell = column.field->asString();
            // This also cuts a value wider than its column, so that later cells keep their places.
            cell.resize(column.width, ' ');
            row += cell;
        }
    }
    table_.goToPos(current);
    return row;
}

}  // namespace formdesk
