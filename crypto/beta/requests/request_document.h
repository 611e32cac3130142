#pragma once

// A certificate request queued for the bank, as a document of its own type: shown, summed up and printed.

#include "contracts/document_type.h"

namespace sealbeta {

/// Shows the request read-only. Nothing to show for a new document, which the settings dialog makes.
[[nodiscard]] contracts::ShowResult showRequest(std::string_view fileName, std::string_view folder);

/// The lines of the quick-view pane; a request that cannot be read gives one line with the code.
void quickViewRequest(std::string_view path, const contracts::AddLine& addLine);

}  // namespace sealbeta
