#pragma once

// What a library exports to serve a document type. The engine's own library serves every type that names none.
//
// `row` stands on the document's queue row. `exact` is the flag of the registry lookups: when it is true, as it is for
// received documents, a type without a record of its own does not borrow that of its request.

#include "kernel/data/binding/export.h"
#include "platform/os/encoding.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class DTable;
class LogFilter;
class SimpleTask;
}  // namespace core

namespace wxf {

struct WXObject;

inline constexpr std::string_view kEngineLibrary = "wxf8.dll";

/// The library that serves the type.
[[nodiscard]] std::string servingLibrary(int type, bool exact);

enum class ShowResult { Failed = 0, AsText = 1, AsForm = 2 };

using AddLine = std::function<void(std::string_view line)>;

/// Must take the file's content at once: the name is used again for the next record.
using AddFile = std::function<void(std::string_view fileName)>;

using IsCancelled = std::function<bool()>;

/// Something that the user may select documents by.
struct FilterParam {
    WinText name;
    std::string field;
    char type = 's';  ///< '-' a flag, 'd' a date, 'm' money, 'n' a number, 's' a text
};

using FilterParams = std::vector<FilterParam>;

// The conditions that _GET_FILTER_PARAMS answers with.
inline constexpr int kAnyCondition = -1;
inline constexpr int kTextSearchCondition = 6;

/// Opens a document; with an empty file name, creates one in the folder.
inline constexpr core::Export<ShowResult(int type, std::string_view fileName, std::string_view folder,
                                         std::string_view comment, bool exact)>
    kShowTask{"_showTask"};

/// Gives the lines of the quick-view pane; false when nothing could be read.
inline constexpr core::Export<bool(core::DTable& row, std::string_view path, bool exact, int lineLimit,
                                   const AddLine& addLine)>
    kQuickView{"_QUICK_VIEW"};

inline constexpr core::Export<bool(core::DTable& row, std::string_view path, std::string_view outputPath, bool exact,
                                   const AddFile& addFile, const IsCancelled& isCancelled)>
    kPrintDoc{"_PRINT_DOC"};

/// Whether the document passes; if so, fills the sort fields in the record buffer of `extra` (which may be null).
inline constexpr core::Export<bool(core::LogFilter& filter, core::DTable& row, std::string_view path, bool exact,
                                   core::DTable* extra)>
    kCheckFilterDoc{"_CHECK_FILTER_DOC"};

/// `mode` is not 0 on entry for received documents, and leaves as the condition to fix, or kAnyCondition.
inline constexpr core::Export<bool(FilterParams& params, std::string_view typeName, int& mode)> kGetFilterParams{
    "_GET_FILTER_PARAMS"};

inline constexpr core::Export<void(FilterParams& params)> kDelFilterParams{"_DEL_FILTER_PARAMS"};

// Optional. Called after the on-open command of a document's main page, and when that page closes.
inline constexpr core::Export<int(int type, core::SimpleTask& task, int unused, WXObject& form)> kAddInit{"_addInit"};
inline constexpr core::Export<int(int unused)> kCloseInit{"_closeInit"};

}  // namespace wxf
