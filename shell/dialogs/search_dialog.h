#pragma once

#include "platform/os/encoding.h"

#include <optional>

namespace shell {

/// Asks for a text to search, which starts as `typed`. Nothing when cancelled or left blank.
[[nodiscard]] std::optional<WinText> askSearchText(const WinText& typed, const WinText& captionTail = {});

}  // namespace shell
