#include "crypto/providers/shared/messages.h"

#include "view/messages.h"

namespace providers {

void report(Attendance attendance, std::string_view text)
{
    if (attendance == Attendance::Interactive)
        wxf::wxfErrorMessage(text);
}

}  // namespace providers
