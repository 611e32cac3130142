#pragma once

// Where a new signature's keys go by default: a folder named after the key's owner.

#include <string>
#include <string_view>

namespace providers {

/// "Иванов Иван Петрович" gives "ИвановИП", "Иванов Иван" only "Иванов", and a name without a blank itself: the
/// part before the first blank, then the first letter of the second word and that of the third, the second only
/// when a third follows it. Works on the bytes of any single-byte code page.
[[nodiscard]] std::string keyFolderName(std::string_view ownerName);

}  // namespace providers
