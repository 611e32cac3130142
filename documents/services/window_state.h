#pragma once

#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "view/host.h"

namespace docdesk {

/// This person's record for a window; null in a program that keeps no window states.
[[nodiscard]] inline core::SimpleRecord* storedWindowState(std::string_view window)
{
    auto* localConfig = core::getFunction(wxf::getMainModule(), contracts::kGetLocalConfig);
    return localConfig ? &localConfig(window) : nullptr;
}

}  // namespace docdesk
