#include "crypto/providers/shared/pif_document.h"

#include "account/document_types.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace providers {

bool completePif(int type, const std::function<wxf::PifResult(const std::string& typeName)>& build,
                 const std::function<bool()>& signAgain)
{
    if (account::getPIFFlag(type) <= 0)
        return true;
    const std::string typeName = account::getNameByType(type);
    if (const wxf::PifResult result = build(typeName); result != wxf::PifResult::Done) {
        wxf::wxfWinErrorMessage(
            formatText("Ошибка формирования PIF-документа [%d]{%s}"_win, result, DOS2WIN(typeName)));
        return false;
    }
    return signAgain();
}

}  // namespace providers
