#include "documents/quickview/colors.h"

#include "platform/ui/dos_colors.h"

#include "contracts/document_lists.h"
#include "platform/os/export_guard.h"

namespace docdesk {

EXPORTED contracts::Color _Make_RGB(int red, int green, int blue)
{
    return platform::guardExport(ui::packedColor(0, 0, 0), [&] { return ui::packedColor(red, green, blue); });
}
CHECK_EXPORT(contracts::kMakeRgb, _Make_RGB);

EXPORTED contracts::Color _DOS_To_RGB(int number)
{
    return platform::guardExport(ui::packedColor(0, 0, 0), [&] { return ui::packedDosColor(number); });
}
CHECK_EXPORT(contracts::kDosToRgb, _DOS_To_RGB);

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
