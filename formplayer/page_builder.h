#pragma once

#include "formplayer/controls/form_control.h"

namespace formdesk {

using Controls = std::vector<FormControl*>;

/// Makes the controls of a checked design, which must outlive them, and returns those that lie directly on the canvas.
Controls buildPage(const Component& form, QWidget& canvas);

/// Depth first, each container before what it holds.
[[nodiscard]] Controls flattened(const Controls& controls);

/// Chains the controls by their TabOrder within each container, and returns the first that can take the focus.
QWidget* applyTabOrder(const Controls& controls);

/// The widget of the component that a property names, or null.
[[nodiscard]] QWidget* referencedWidget(const QWidget& canvas, const Value& reference);

}  // namespace formdesk
