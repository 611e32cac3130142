#pragma once

#include <string_view>

namespace account {

/// What DATA\version.dat begins with: 500, low byte first.
inline constexpr std::string_view kDataVersion = "\xF4\x01";

enum class DataVersion { Current, Missing, Other };

/// Whether this program can work with the data of the installation folder.
[[nodiscard]] DataVersion checkDataVersion();

}  // namespace account
