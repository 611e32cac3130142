#pragma once

#include "contracts/table_box.h"
#include "kernel/data/binding/export.h"

#include <QColor>

namespace docdesk {

inline constexpr QColor kMarkedColor{158, 202, 193};
inline constexpr QColor kMarkedFocusColor{68, 156, 156};

EXPORTED contracts::Color _DOS_To_RGB(int number);
EXPORTED contracts::Color _Make_RGB(int red, int green, int blue);

[[nodiscard]] QColor toQColor(contracts::Color color);
[[nodiscard]] contracts::Color fromQColor(const QColor& color);

}  // namespace docdesk
