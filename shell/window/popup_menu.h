#pragma once

#include "contracts/screen_module.h"

namespace shell {

/// Shows the menu with its left edge at the point, and gives the tag of the chosen item.
std::optional<int> runPopupMenu(const contracts::PopupMenu& items, contracts::ScreenPoint point);

}  // namespace shell
