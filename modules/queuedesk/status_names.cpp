/*
 * Turns the StatusDoc records of status.ini into pairs of code and name, without sorting them or
 * dropping repeated codes.
 */
#include "modules/queuedesk/status_names.h"

#include "account/user.h"
#include "kernel/data/taskfile/simple_task.h"

namespace queuedesk {

std::vector<StatusName> readStatusNames()
{
    std::vector<StatusName> names;
    if (core::SimpleTask file; file.readFile(account::remakePath("DATA\\status.ini"))) {
        for (const core::SimpleRecord& status : file.section("StatusDoc"))
            names.push_back({status.asInt("Code"), status.asString("Name")});
    }
    return names;
}

}  // namespace queuedesk
