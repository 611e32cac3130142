#pragma once

#include "kernel/data/tables/filters/log_filter.h"

#include <optional>

namespace docdesk {

/// Asks for one condition on the parameters that the type's library offers.
[[nodiscard]] std::optional<core::LogAtom> askCondition(int type, bool received);

}  // namespace docdesk
