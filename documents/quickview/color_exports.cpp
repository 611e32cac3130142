// docdesk's two colour exports. linkdesk exports the same two, by the same names, and compiles this file in.

#include "contracts/document_lists.h"
#include "documents/quickview/colors.h"
#include "platform/os/export_guard.h"
#include "platform/ui/dos_colors.h"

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

}  // namespace docdesk
