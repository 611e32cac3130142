#pragma once

#include <QFont>
#include <QString>

namespace ui {

/// Gives the running QApplication the program's look and icon, and makes Qt's own buttons and dialogs speak Russian.
/// Further calls change nothing.
void setUpApplication();

/// The folder of this workstation's state, below the XDG config folder; it is made when missing. No trailing slash.
[[nodiscard]] QString configFolder();

/// The font of reports and terminals; it has Cyrillic letters and frame characters. Size 0 is the application's.
[[nodiscard]] QFont monospacedFont(int pointSize = 0);

}  // namespace ui
