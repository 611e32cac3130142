#include "view/archives.h"

#include "view/messages.h"

namespace wxf {

account::ArchBase* openArchiveRegister()
{
    account::ArchBase* archives = account::openArchBase();
    if (!archives)
        errMsg(ErrorText::OpenQueue);
    return archives;
}

}  // namespace wxf
