#pragma once

#include "contracts/table_box.h"
#include "documents/shared/color_exports.h"

#include <QColor>

namespace docdesk {

inline constexpr QColor kMarkedColor{158, 202, 193};
inline constexpr QColor kMarkedFocusColor{68, 156, 156};

using colors::_DOS_To_RGB;
using colors::_Make_RGB;

[[nodiscard]] QColor toQColor(contracts::Color color);
[[nodiscard]] contracts::Color fromQColor(const QColor& color);

}  // namespace docdesk
