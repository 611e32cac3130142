#include "view/list_fields.h"

#include "kernel/data/taskfile/simple_section.h"
#include "kernel/data/text/line_param.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"
#include "platform/os/export_guard.h"
#include "view/controls.h"
#include "view/page.h"

namespace wxf {
namespace {

constexpr int kWidestColumn = 1024;

enum class RowCommand : char { RemoveAll = '#', Add = '+', Replace = '*', Remove = '-' };

/// A list control, whose rows are the texts of its columns, each cut or padded to its width.
class List {
public:
    explicit List(WXObject& object) : object_(object), columns_(listColumns(object.params)) {}

    void send(RowCommand command, const std::string& row = {}) const
    {
        wxfSetView(object_, static_cast<char>(command) + row);
    }

    [[nodiscard]] std::string rowOfControls() const
    {
        return rowOf([](const std::string& name) {
            WXObject* control = findWXObject(name);
            return control ? wxfGetView(*control) : "";
        });
    }

    [[nodiscard]] std::string rowOfKeys(const core::SimpleRecord& record, const std::string& suffix = {}) const
    {
        return rowOf([&](const std::string& name) { return record.asString(name + suffix); });
    }

    /// A row as the pairs of column name and text.
    [[nodiscard]] core::SimpleRecord split(std::string_view row) const
    {
        core::SimpleRecord cells;
        for (const ListColumn& column : columns_) {
            const std::string_view cell = row.substr(0, column.width);
            cells.addFix(column.name, core::stripRight(cell));
            row.remove_prefix(cell.size());
        }
        return cells;
    }

    [[nodiscard]] std::vector<core::SimpleRecord> allRows() const
    {
        std::vector<core::SimpleRecord> rows;
        for (auto row = wxfGetView(object_, ListRow::First); !row.empty(); row = wxfGetView(object_, ListRow::Next))
            rows.push_back(split(row));
        return rows;
    }

    [[nodiscard]] bool hasValues(const core::SimpleRecord& record, const std::string& suffix) const
    {
        return std::ranges::any_of(columns_,
                                   [&](const ListColumn& one) { return !record.asString(one.name + suffix).empty(); });
    }

    void deleteKeys(core::SimpleRecord& record, const std::string& suffix) const
    {
        for (const ListColumn& column : columns_)
            record.del(column.name + suffix);
    }

private:
    std::string rowOf(const std::function<std::string(const std::string&)>& valueOf) const
    {
        std::string row;
        for (const ListColumn& column : columns_) {
            std::string cell = valueOf(column.name);
            cell.resize(column.width, ' ');
            row += cell;
        }
        return row;
    }

    WXObject& object_;
    std::vector<ListColumn> columns_;
};

std::string suffixOf(int row)
{
    return row == 0 ? "" : std::to_string(row);
}

int sendControls(WXObject* object, RowCommand command)
{
    if (!object)
        return 0;
    const List list(*object);
    list.send(command, command == RowCommand::Remove ? "" : list.rowOfControls());
    return 1;
}

}  // namespace

std::vector<ListColumn> listColumns(const std::vector<std::string>& params)
{
    std::vector<ListColumn> columns;
    for (const std::string& param : params) {
        ListColumn column{.name = core::getLineParam(param, 0, ","), .title = core::getLineParam(param, 2, ",")};
        if (const std::string layout = core::getLineParam(param, 1, ","); !layout.empty()) {
            const bool typed = !core::is_digit(layout.front());
            if (typed)
                column.type = layout.front();
            column.width = std::clamp(core::leadingNumber(layout.substr(typed ? 1 : 0)), 1, kWidestColumn);
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

EXPORTED int addListFields(WXObject* list)
{
    return platform::guardExport(0, [&] { return sendControls(list, RowCommand::Add); });
}

EXPORTED int updateListFields(WXObject* list)
{
    return platform::guardExport(0, [&] { return sendControls(list, RowCommand::Replace); });
}

EXPORTED int deleteListFields(WXObject* list)
{
    return platform::guardExport(0, [&] { return sendControls(list, RowCommand::Remove); });
}

EXPORTED int getListFields(WXObject* list)
{
    return platform::guardExport(0, [&] {
        if (!list)
            return 0;
        for (const auto& [name, text] : List(*list).split(wxfGetView(*list))) {
            if (WXObject* control = findWXObject(name))
                wxfSetView(*control, text, ViewText::Value);
        }
        return 1;
    });
}

EXPORTED int loadListFields(WXObject* object, core::SimpleRecord* record)
{
    return platform::guardExport(0, [&] {
        if (!object || !record)
            return 0;
        const List list(*object);
        list.send(RowCommand::RemoveAll);
        // Keys are cut to a length, so with a very long name every suffix would find the same one.
        for (int row = 0; row < record->getCount() && list.hasValues(*record, suffixOf(row)); ++row)
            list.send(RowCommand::Add, list.rowOfKeys(*record, suffixOf(row)));
        return 1;
    });
}

EXPORTED int saveListFields(WXObject* object, core::SimpleRecord* record)
{
    return platform::guardExport(0, [&] {
        if (!object || !record)
            return 0;
        const List list(*object);
        bool more = true;
        for (int row = 0; more; ++row) {
            more = list.hasValues(*record, suffixOf(row));
            list.deleteKeys(*record, suffixOf(row));
        }

        int row = 0;
        for (const core::SimpleRecord& cells : list.allRows()) {
            for (const auto& [name, text] : cells)
                record->add(name + suffixOf(row), text);
            ++row;
        }
        return 1;
    });
}

EXPORTED int loadListRecords(WXObject* object, core::SimpleSection* section)
{
    return platform::guardExport(0, [&] {
        if (!object || !section)
            return 0;
        const List list(*object);
        list.send(RowCommand::RemoveAll);
        for (const core::SimpleRecord& record : *section)
            list.send(RowCommand::Add, list.rowOfKeys(record));
        return 1;
    });
}

EXPORTED int saveListRecords(WXObject* object, core::SimpleSection* section)
{
    return platform::guardExport(0, [&] {
        if (!object || !section || section == engine().section || (engine().page && engine().page->shows(*section)))
            return 0;
        std::vector<core::SimpleRecord> rows = List(*object).allRows();
        section->clear();
        for (core::SimpleRecord& row : rows)
            section->add(std::move(row));
        return 1;
    });
}

}  // namespace wxf
