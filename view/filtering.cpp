#include "account/document_types.h"
#include "kernel/data/io/file_device.h"
#include "kernel/data/tables/filters/log_filter.h"
#include "kernel/data/tables/table.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/export_guard.h"
#include "view/data_files.h"
#include "view/document_hooks.h"

namespace wxf {
namespace {

constexpr std::string_view kTypeField = "$$";

void fillSortFields(core::DTable& extra, int type, const std::string& view, const core::SimpleRecord& document)
{
    const core::SimpleRecord* sources = dataSettings("sort.ini").section(view).at(0);
    if (!sources)
        return;
    // The first field is the row's position, which the caller fills.
    for (int index = 1; core::DField* field = extra.getField(index); ++index) {
        if (field->getName() == kTypeField)
            *field = type;
        else
            *field = document.asString(sources->asString(field->getName()));
    }
}

}  // namespace
}  // namespace wxf

EXPORTED bool _CHECK_FILTER_DOC(core::LogFilter& filter, core::DTable& row, std::string_view path, bool exact,
                                core::DTable* extra)
{
    return platform::guardExport(false, [&] {
        const int type = account::QueueRow(row).type();
        const std::string view = account::getViewByType(type, exact);
        if (view.empty()) {
            core::FILE_DEVICE file;
            return file.open(path, core::FileMode::Read) && filter.check(file);
        }

        core::SimpleTask task;
        if (!task.readFile(path) || task.empty())
            return false;
        for (const core::SimpleRecord& record : *task.at(0)) {
            if (!filter.check(record))
                continue;
            if (extra)
                wxf::fillSortFields(*extra, type, view, record);
            return true;
        }
        return false;
    });
}
CHECK_EXPORT(wxf::kCheckFilterDoc, _CHECK_FILTER_DOC);

EXPORTED bool _GET_FILTER_PARAMS(wxf::FilterParams& params, std::string_view typeName, int& mode)
{
    return platform::guardExport(false, [&] {
        if (mode != 0) {
            params.insert(params.begin(), {"Подстрока"_win, "", core::LogAtom::kText});
            mode = wxf::kTextSearchCondition;
            return true;
        }

        mode = wxf::kAnyCondition;
        const core::SimpleTask& settings = wxf::dataSettings("filter.ini");
        for (const core::SimpleRecord& param : settings.section(typeName))
            params.push_back({DOS2WIN(param.asString("Name")), param.asString("Field"), param.asString("Type")[0]});
        return settings.has(typeName);
    });
}
CHECK_EXPORT(wxf::kGetFilterParams, _GET_FILTER_PARAMS);

EXPORTED void _DEL_FILTER_PARAMS(wxf::FilterParams& params)
{
    platform::guardExport([&] { params.clear(); });
}
CHECK_EXPORT(wxf::kDelFilterParams, _DEL_FILTER_PARAMS);
