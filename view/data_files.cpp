#include "view/data_files.h"

#include "account/user.h"
#include "kernel/data/taskfile/simple_task.h"

#include <map>

namespace wxf {

std::string dataPath(std::string_view name, std::string_view extension)
{
    return account::remakePath(std::string("DATA\\").append(name).append(extension));
}

const core::SimpleTask& dataSettings(std::string_view name)
{
    static std::map<std::string, core::SimpleTask> files;
    const auto [entry, isNew] = files.try_emplace(dataPath(name));
    if (isNew)
        static_cast<void>(entry->second.readFile(entry->first));
    return entry->second;
}

}  // namespace wxf
