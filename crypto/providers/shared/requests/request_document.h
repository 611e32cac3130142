#pragma once

// A certificate request queued for the bank, as the document lists open, describe and print it through the module
// that made it. The file is the request itself, in either of the forms that the certificate layer writes.

#include "platform/certs/request.h"
#include "view/document_hooks.h"

#include <functional>

namespace core {
class SimpleTask;
}

namespace providers {

/// The request of a file; BadFormat for what is not one.
[[nodiscard]] platform::certs::Outcome<platform::certs::RequestRecord> readRequestFile(std::string_view path);

/// How a module tells a failure of its certificate layer, with the step that failed.
using LayerError = std::function<void(int code, const WinText& step)>;

/// Shows it read-only in the request form; false, after a message, when there is nothing to show.
bool showRequest(std::string_view fileName, std::string_view folder, const LayerError& tell);

/// What the quick-view pane shows of it, in cp866.
[[nodiscard]] std::vector<std::string> quickViewLines(std::string_view path);

/// The print script's section "SERT_REQ_MP": the subject's present fields in cp866, and the key, version and
/// signature as the layer gives them.
void addPrintSection(core::SimpleTask& task, const platform::certs::RequestRecord& request);

/// Runs "main" of the compiled script DATA\scriptName over the request, as the view engine runs print scripts: 1
/// hands outFile to addFile, 0 shows the script's complaint. 0, without a message, when the script or the request
/// cannot be read.
int printRequestScript(std::string_view scriptName, core::SimpleTask& task, std::string_view outFile,
                       std::string_view requestFile, const wxf::AddFile& addFile);

}  // namespace providers
