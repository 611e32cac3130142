#pragma once

#include "formplayer/file/component.h"

#include <QColor>
#include <QFont>

class QWidget;

namespace formdesk {

/// Forms are drawn in pixels for a font of these metrics.
[[nodiscard]] QFont defaultFormFont();

/// Gives the widget its designed font, colours and hint. What the design leaves out comes from the parent.
void applyAppearance(QWidget& widget, const Component& design);

/// Invalid for the system's own colours, such as clBtnFace: the palette has those already.
[[nodiscard]] QColor colourOf(const Value& value);

[[nodiscard]] Qt::Alignment alignmentOf(const Component& design, Qt::Alignment otherwise = Qt::AlignLeft);

/// For the flags that are true unless the design says otherwise.
[[nodiscard]] bool isSwitchedOff(const Component& design, std::string_view flag);

}  // namespace formdesk
