#pragma once

// The import screen starts this program in the installation folder, where it turns the log into the report.

namespace contracts {

inline constexpr char kImportReportProgram[] = "tracepeek.exe";
inline constexpr char kImportLog[] = "import.log";
inline constexpr char kImportReport[] = "import1.log";

}  // namespace contracts
