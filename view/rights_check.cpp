#include "view/rights_check.h"

#include "account/user.h"
#include "view/messages.h"

namespace wxf {

bool checkRights(Right anyOf, Refusal refusal)
{
    if (account::sharesRight(account::getUserRights(), anyOf | Right::Administrator))
        return true;
    if (refusal == Refusal::Show)
        wxfErrorMessage("Действие запрещено"_dos);
    return false;
}

}  // namespace wxf
