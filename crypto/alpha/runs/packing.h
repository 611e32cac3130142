#pragma once

// A signed document of 5120 bytes or more travels compressed: "ILZPK" and a zlib stream of the whole of it.

#include <optional>
#include <string>

namespace sealalpha {

inline constexpr std::size_t kPackedFrom = 5120;

/// As the bank is to receive it.
[[nodiscard]] std::string packForBank(std::string signedDocument);

/// The document as it was signed; nothing when a packed one is damaged or would grow past any honest size.
[[nodiscard]] std::optional<std::string> unpackFromBank(std::string decrypted);

}  // namespace sealalpha
