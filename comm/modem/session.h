#pragma once

#include "comm/modem/line_driver.h"

namespace dialink {

/// Everything a run needs, read from the user's settings before it starts.
struct RunSettings {
    LineSettings line;
    std::vector<PhoneEntry> phones;
    /// Nobody watches the session window, and nobody can end a call that hangs.
    bool unattended = false;
};

/// Dials the numbers in turn until an exchange ends, the user stops, or an error ends the session. True when an
/// exchange ran to its end.
[[nodiscard]] bool modemSession(Channel& channel, const RunSettings& settings, std::string_view login,
                                std::string_view password, std::function<void(LineDriver*)> current);

/// Shows an error box on the interface thread, and waits for it to close.
void showError(std::string_view text);

}  // namespace dialink
