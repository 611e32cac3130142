#pragma once

#include "kernel/report/compiled_form.h"
#include "tools/stencilc/script_error.h"

namespace stencilc {

/// Compiles the cp866 text of a report script (docs/formats/report-script.md). Throws ScriptError.
[[nodiscard]] core::sds::CompiledReportForm compileScript(std::string_view source);

}  // namespace stencilc
