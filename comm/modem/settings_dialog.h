#pragma once

namespace dialink {

/// The modem settings of section SetMod, edited in a modal dialog; saved with the user's settings.
void showModemDialog();

}  // namespace dialink
