#pragma once

#include <QFont>
#include <QString>

namespace ui {

/// The font for text set in columns. Fontconfig answers a family it lacks, such as "Courier New" on most Linux
/// desktops, with whatever face its rules prefer, which may be a proportional one: then the desktop's own fixed font
/// stands in, at the same size and style. The desktop's fixed font is taken as it is even when it has no fixed pitch
/// either, since nothing better is installed.
[[nodiscard]] QFont withFixedPitch(QFont font);

/// The family at that size in points (0 for the application's), through withFixedPitch().
[[nodiscard]] QFont fixedPitchFont(const QString& family, int pointSize = 0);

}  // namespace ui
