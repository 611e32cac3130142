#pragma once

// Token paths (platform/token/token_path.h) on the token itself: "0001" after the directory is file 1 and "ca00" the
// directory 0xCA00. A name that is no number is nowhere on a token.

#include "platform/certs/stored_files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::certs {

/// Whether a reader holds a token: no PIN is needed to know.
[[nodiscard]] bool anyTokenPresent();

/// The file beside the reader that holds a token by which one process holds that token against the others' changes;
/// nothing when no reader holds one.
[[nodiscard]] std::optional<std::string> tokenHoldFile();

[[nodiscard]] Outcome<std::vector<StoredEntry>> tokenEntries(std::string_view folder);
[[nodiscard]] Outcome<std::string> readOnToken(std::string_view file);
[[nodiscard]] Code writeOnToken(std::string_view file, std::string_view bytes, Replace replace);
[[nodiscard]] Code removeOnToken(std::string_view file);
[[nodiscard]] Outcome<bool> existsOnToken(std::string_view path);
[[nodiscard]] Code makeTokenFolder(std::string_view folder);

}  // namespace platform::certs
