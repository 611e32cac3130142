/*
 * Passes both colour calls on to the ui functions unchanged, and ties each to its contract with
 * CHECK_EXPORT.
 */
#include "comm/linkdesk/colors.h"

#include "platform/ui/dos_colors.h"

namespace linkdesk {

contracts::Color _Make_RGB(int red, int green, int blue)
{
    return ui::packedColor(red, green, blue);
}
CHECK_EXPORT(contracts::kMakeRgb, _Make_RGB);

contracts::Color _DOS_To_RGB(int number)
{
    return ui::packedDosColor(number);
}
CHECK_EXPORT(contracts::kDosToRgb, _DOS_To_RGB);

}  // namespace linkdesk
