#pragma once

// A folder edit shows the user a real path and gives back a stored one.

#include <QString>
#include <string>
#include <string_view>

namespace providers {

/// A stored folder as the user reads and types it: the real path. A device's spelling, the floppy's "a:\KEYS" or a
/// token's "etoken:\0001", names no folder of this system and stays as it is.
[[nodiscard]] QString shownFolder(std::string_view storedFolder);

/// What the user typed or browsed to, stored; a proposal left as it was shown comes back exactly as it was stored.
[[nodiscard]] std::string typedFolder(const QString& typed, const std::string& proposal);

}  // namespace providers
