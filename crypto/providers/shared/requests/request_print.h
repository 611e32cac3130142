#pragma once

// Printing a certificate request queued for the bank, for the module that serves its type. The file is the request
// itself, in either of the forms that the certificate layer writes.

#include "platform/certs/request.h"
#include "view/document_hooks.h"

namespace core {
class SimpleTask;
}

namespace providers {

/// The print script's section "SERT_REQ_MP": the subject's present fields in cp866, and the key, version and
/// signature as the layer gives them.
void addPrintSection(core::SimpleTask& task, const platform::certs::RequestRecord& request);

/// Runs "main" of the compiled script DATA\scriptName over the request, as the view engine runs print scripts: 1
/// hands outFile to addFile, 0 shows the script's complaint. 0, without a message, when the script or the request
/// cannot be read.
int printRequestScript(std::string_view scriptName, core::SimpleTask& task, std::string_view outFile,
                       std::string_view requestFile, const wxf::AddFile& addFile);

/// The print hook of the request's document type: prints it through DATA\sert_req.prn and removes outFile, of which
/// the host has kept what it printed. True only when the script's text was handed to addFile, since the lists mark a
/// received document read by the answer.
bool printRequestDocument(std::string_view requestFile, std::string_view outFile, const wxf::AddFile& addFile);

}  // namespace providers
