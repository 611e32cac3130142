#pragma once

#include "formplayer/controls/form_control.h"

namespace formdesk {

/// Watches the mouse, key, entry and size events to which the control's design binds a handler, and calls `raise` with
/// the handler's name once the control has dealt with the event. Buttons, groups and combo boxes report their own
/// clicks.
void watchDesignedEvents(FormControl& control, std::function<void(std::string_view handler)> raise);

}  // namespace formdesk
