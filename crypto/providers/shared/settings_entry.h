#pragma once

#include "platform/os/encoding.h"

#include <functional>
#include <string_view>

class QWidget;

namespace providers {

/// What a module's _SET_CODE does: shows its settings dialog under the caption (cp866), then gives up the settings
/// lock that the dialog took. Entered as every export is.
void showSettings(std::string_view caption, const std::function<void(const WinText& caption)>& edit);

/// The same for a dialog that belongs to the main window: without that window nothing opens, and the user is told.
void showSettings(std::string_view caption, const std::function<void(const WinText& caption, QWidget* owner)>& edit);

}  // namespace providers
