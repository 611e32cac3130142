#include "account/national_banks.h"

#include "account/user.h"

namespace account {

std::string bankDirectoriesFolder()
{
    return remakePath("data\\");
}

NationalBankRow nationalBankOf(const std::function<std::string(std::string_view field)>& text)
{
    const std::string kind = text("PRIZN");
    return {.name = (kind.empty() ? "" : kind + ' ') + text("BANK"),
            .city = text("CITY"),
            .account = text("NEW_KS"),
            .code = text("MFO_NEW")};
}

}  // namespace account
