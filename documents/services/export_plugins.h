#pragma once

#include "contracts/document_lists.h"

namespace docdesk {

/// Runs an export of the user's plugin.ini (docs/formats/list-settings.md) over the selected documents: the one with
/// that ID or, without one, the user's choice. True when its settings dialog was confirmed.
bool runExport(contracts::std_control& screen, contracts::RegistrationTable& shell, std::string_view id);

/// The run itself, with the export's record as it is.
void exportDocuments(contracts::std_control& screen, core::SimpleRecord& settings);

}  // namespace docdesk
