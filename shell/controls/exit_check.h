#pragma once

// Qt cannot refuse a change of focus. So a control's check runs just after the focus has gone to another control of
// the same window, before any further key or click is delivered; a refusal brings the focus back and swallows that
// key or click. Popups, other windows and a click on a button box's cancel button run no check.

#include <functional>

class QWidget;

namespace controls {

/// `mayLeave` is asked when the focus has left the control and all its children. It may show messages.
/// A control has one check; a new one replaces it.
void checkOnExit(QWidget& control, std::function<bool()> mayLeave);

/// Moves the focus without checking the control that loses it.
void focusUnchecked(QWidget& control);

}  // namespace controls
