#pragma once

// Where the system's single-byte texts meet the screen.

#include "platform/os/encoding.h"

#include <QString>

namespace ui {

[[nodiscard]] QString toQString(const WinText& text);

/// A stored value or a message. It goes through DOS2WIN, so what toDos made of the user's input comes back unchanged.
[[nodiscard]] QString toQString(std::string_view dosText);

/// A character that cp1251 lacks becomes `missing`.
[[nodiscard]] WinText toWin(QStringView text, char missing = '?');

/// User input as it is stored: through cp1251 and WIN2DOS.
[[nodiscard]] std::string toDos(QStringView text);

// The published cp866, frame characters included: for reports, terminal output and file names.

[[nodiscard]] QString fromCp866(std::string_view text);
[[nodiscard]] std::string toCp866(QStringView text);

}  // namespace ui
