#pragma once

// Token paths on the token itself: "etoken:\NNNN\..." is the directory NNNN, a decimal number as the token library
// writes it, below the token's root, and every name after it a file or directory by its hexadecimal number: "0001"
// is file 1 and "ca00" the directory 0xCA00. A name that is no number is nowhere on a token.

#include "platform/certs/stored_files.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::certs {

/// The numbers of a token path, its directory first; nothing when a name is not a number.
[[nodiscard]] std::optional<std::vector<std::uint32_t>> tokenNumbers(std::string_view tokenPath);

/// The directory of a token path, below the token's root; nothing when its name is not a number.
[[nodiscard]] std::optional<std::uint32_t> tokenDirectory(std::string_view tokenPath);

/// Whether a reader holds a token: no PIN is needed to know.
[[nodiscard]] bool anyTokenPresent();

[[nodiscard]] Outcome<std::vector<StoredEntry>> tokenEntries(std::string_view folder);
[[nodiscard]] Outcome<std::string> readOnToken(std::string_view file);
[[nodiscard]] Code writeOnToken(std::string_view file, std::string_view bytes, Replace replace);
[[nodiscard]] Code removeOnToken(std::string_view file);
[[nodiscard]] Outcome<bool> existsOnToken(std::string_view path);
[[nodiscard]] Code makeTokenFolder(std::string_view folder);

}  // namespace platform::certs
