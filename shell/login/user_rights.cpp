#include "shell/login/user_rights.h"

#include "account/user.h"
#include "shell/user_files.h"
#include "view/messages.h"

namespace shell {

ZBR_Rights userRightsBase()
{
    return ZBR_Rights(account::getUserPath(), installationSettings().getStrField("RightsKey", kDefaultScrambleKey));
}

bool succeeded(RightsResult result)
{
    if (result != RightsResult::Ok)
        wxf::wxfErrorMessage(messageOf(result));
    return result == RightsResult::Ok;
}

}  // namespace shell
