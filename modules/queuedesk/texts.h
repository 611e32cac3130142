#pragma once

#include "account/user.h"

namespace queuedesk {

inline constexpr std::string_view kLocaleSection = "QUEUEDESK";

/// The text of loc.ini, in the code page of the fallback.
[[nodiscard]] inline std::string localised(std::string_view key, std::string_view fallback)
{
    return account::get_LOCALE(kLocaleSection, key, fallback);
}

[[nodiscard]] inline WinText localised(std::string_view key, const WinText& fallback)
{
    return account::get_LOCALE(kLocaleSection, key, fallback);
}

}  // namespace queuedesk
