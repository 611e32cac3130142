/*
 * Mirrors a template store in a memory table, one row for each template. Every change goes to the
 * store first, and reload then reads the store back and rebuilds the rows, so the table shows what
 * was really stored. A hidden number field ties each row to its full record in templates_, which
 * may hold more values than the columns show.
 */
#include "documents/templates/simple_table.h"

#include "kernel/data/text/text.h"
#include "platform/os/encoding.h"

#include <limits>

namespace docdesk {

using core::TableStatus;

namespace {

// Holds the row's index in templates_; shownFields leaves it out.
constexpr std::string_view kNumberField = "@NUM";

}  // namespace

SimpleTable::SimpleTable(const TemplateLayout& layout) : store_(layout.storePath, layout.section)
{
    const auto addText = [this](std::string_view name, int size, std::string_view title) {
        core::DFieldDef definition = makeDef(name, core::FT_STRING, size + 1);
        definition.title = title;
        newField(definition);
    };
    newField(makeDef(kNumberField, core::FT_LONG));
    addText(kTemplateName, kLongestTemplateName, "Шаблон"_dos);
    for (const TemplateLayout::Column& column : layout.columns)
        addText(column.name, column.size, column.title);
    // The structure is created after the last field is declared and before reload inserts the
    // first row.
    createStruct("__STABLE__");
    reload(TableStatus::Ok, 0);
}

std::vector<core::DField*> SimpleTable::shownFields()
{
    std::vector<core::DField*> shown = fields();
    std::erase(shown, hasField(kNumberField));
    return shown;
}

int SimpleTable::currentIndex()
{
    return field(kNumberField).asInt();
}

const core::SimpleRecord* SimpleTable::current()
{
    // Emptiness is checked first, since without rows the number field leads to no template.
    return templates_.empty() ? nullptr : &templates_[currentIndex()];
}

bool SimpleTable::reload(TableStatus result, int index)
{
    templates_ = store_.readAll();
    deleteAll();
    for (int number = 0; number < std::ssize(templates_); ++number) {
        field(kNumberField) = number;
        for (core::DField* shown : shownFields())
            *shown = templates_[number].asString(shown->getName());
        insertRecord();
    }
    // The index is cut to the last row: after removing the last of three templates, index 2
    // becomes 1. The greatest int, passed by add, thus selects the last row.
    getRecord(std::min(index, getRecNum() - 1));
    // Reported last, so that the status tells of the change and not of the refill.
    return report(result);
}

bool SimpleTable::add(const core::SimpleRecord& values)
{
    return reload(store_.insertRec(values), std::numeric_limits<int>::max());
}

bool SimpleTable::replaceCurrent(const core::SimpleRecord& values)
{
    const int index = currentIndex();
    // Even with no current template the table is read again, and BadPosition is left as the
    // status.
    return reload(current() ? store_.updateRec(*current(), values, index) : TableStatus::BadPosition, index);
}

bool SimpleTable::removeCurrent()
{
    const int index = currentIndex();
    return reload(current() ? store_.deleteRec(*current(), index) : TableStatus::BadPosition, index);
}

bool SimpleTable::search(std::string_view fieldName, std::string_view text, From from)
{
    const std::string wanted = core::getStripStr(text);
    // The search for the next match starts after the current row and does not wrap round. A text
    // with nothing left after stripping matches the first row looked at.
    for (int index = from == From::First ? 0 : currentIndex() + 1; index < std::ssize(templates_); ++index) {
        if (core::getStripStr(templates_[index].asString(fieldName)).find(wanted) != std::string::npos)
            return getRecord(index);
    }
    return false;
}

}  // namespace docdesk
