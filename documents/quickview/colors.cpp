#include "documents/quickview/colors.h"

namespace docdesk {

QColor toQColor(contracts::Color color)
{
    const auto part = [color](int shift) { return static_cast<int>(color >> shift & 0xFF); };
    return {part(0), part(8), part(16)};
}

contracts::Color fromQColor(const QColor& color)
{
    return _Make_RGB(color.red(), color.green(), color.blue());
}

}  // namespace docdesk
