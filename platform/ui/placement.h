#pragma once

// What this workstation remembers about windows: placement.ini in configFolder(), one group for each window.

#include <QString>
#include <QVariant>

class QWidget;

namespace ui {

enum class Placement { Position, PositionAndSize };

/// From now on the window opens where it was last closed. Call it before the window is first shown.
void rememberPlacement(QWidget& window, const QString& group, Placement what = Placement::PositionAndSize);

/// Further state of a window, such as column widths or the last folder.
[[nodiscard]] QVariant storedValue(const QString& group, const QString& key, const QVariant& otherwise = {});
void storeValue(const QString& group, const QString& key, const QVariant& value);

}  // namespace ui
