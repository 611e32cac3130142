#pragma once

#include "modules/queuedesk/filters/queue_filter.h"
#include "modules/queuedesk/status_names.h"

namespace queuedesk {

struct NamedFilter {
    std::string name;
    QueueFilter filter;
};

/// Asks for a new filter; nothing when cancelled. Without statuses, none is offered.
[[nodiscard]] std::optional<NamedFilter> askNewFilter(std::vector<DocumentKind> types,
                                                      std::vector<StatusName> statuses);

}  // namespace queuedesk
