/*
 * Packs a colour from its red, green and blue parts or from a DOS colour number, with zero for all
 * three parts as the fallback value of both.
 */
#include "documents/shared/color_exports.h"

#include "platform/os/export_guard.h"
#include "platform/ui/dos_colors.h"

namespace colors {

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

}  // namespace colors
