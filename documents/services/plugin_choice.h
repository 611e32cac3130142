#pragma once

#include "contracts/document_lists.h"

namespace docdesk {

/// See StdEntryTable::offerPlugin.
bool offerPlugin(contracts::RegistrationTable& shell, std::string_view section, std::string_view id,
                 const contracts::PluginRun& run);

}  // namespace docdesk
