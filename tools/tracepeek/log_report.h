#pragma once

#include "tools/tracepeek/import_log.h"

namespace tracepeek {

enum class ReportResult { Written, NoForm, NotWritten };

/// After a failure no report is left behind.
[[nodiscard]] ReportResult writeReport(const ImportLog& log, std::string_view formPath, std::string_view reportPath);

}  // namespace tracepeek
