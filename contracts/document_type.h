#pragma once

// The functions of a document-type module. Those that the view engine calls or supplies itself are declared in
// view/document_hooks.h.

#include "view/document_hooks.h"

namespace contracts {

using wxf::AddFile;
using wxf::AddLine;
using wxf::FilterParam;
using wxf::FilterParams;
using wxf::IsCancelled;
using wxf::ShowResult;

using wxf::kAddInit;
using wxf::kCheckFilterDoc;
using wxf::kCloseInit;
using wxf::kDelFilterParams;
using wxf::kGetFilterParams;
using wxf::kPrintDoc;
using wxf::kQuickView;
using wxf::kShowTask;

/// What becomes of a received document's row once it is processed.
enum class ProcessResult { Archive = 0, Consumed = 1, Keep = 2 };

/// Exported by the library that PDLL of the type's record names; `row` stands on the received document.
inline constexpr core::Export<ProcessResult(core::DTable& row)> kProcDoc{"_PROC_DOC"};

}  // namespace contracts
