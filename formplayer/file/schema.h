#pragma once

// Which classes a form may hold, and which properties each of them takes.

#include "formplayer/file/component.h"

namespace formdesk {

/// Throws FormError unless this is a TfmGen whose classes, properties, values and event handlers are all known.
void checkForm(const Component& root);

/// Whether it is a control that can hold the focus or other controls; labels, shapes, bevels and menus cannot.
[[nodiscard]] bool isWindowed(const Component& component);

}  // namespace formdesk
