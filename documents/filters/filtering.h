#pragma once

#include "account/queue_bases.h"

namespace docdesk {

class FilterTask;

/// The source under which the log shows how far the setting of a filter has come.
inline constexpr std::string_view kFilterTrace = "stb_flt";

/// The positions of the queue's documents that pass the filter, in its sort order: an extra table for the queue, which
/// must have none attached. Null when that table cannot be made.
[[nodiscard]] std::unique_ptr<core::DTable> selectDocuments(const FilterTask& filter, core::DTable& queue,
                                                            std::string_view folder, account::QueueBase base);

}  // namespace docdesk
