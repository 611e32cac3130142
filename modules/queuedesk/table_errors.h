#pragma once

#include "kernel/data/tables/table.h"
#include "view/messages.h"

namespace queuedesk {

/// Passes on the result of a table operation, after showing the table's status when it failed.
inline bool orShowError(bool done, const core::DTable& table)
{
    if (!done)
        wxf::baseMsg(table.status());
    return done;
}

}  // namespace queuedesk
