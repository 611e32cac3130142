#pragma once

// The 38 bytes of a person's DATA field; see docs/formats/rights.md.

#include "account/rights.h"

#include <optional>
#include <string>
#include <string_view>

namespace shell {

inline constexpr std::size_t kLongestPassword = 16;
inline constexpr std::size_t kDigestSize = 16;
inline constexpr std::size_t kRightsBlockSize = 22;
inline constexpr int kHighestUserNumber = 9999;

struct Grant {
    account::RightsMask rights{};
    int number = 0;

    friend bool operator==(const Grant&, const Grant&) = default;
};

/// Slow on purpose. Only the first kLongestPassword characters count, and no byte of the result is zero.
[[nodiscard]] std::string passwordDigest(std::string_view password, std::string_view loginName);

[[nodiscard]] std::string plainRightsBlock(Grant grant);

/// Nothing when the block is damaged.
[[nodiscard]] std::optional<Grant> parseRightsBlock(std::string_view plain);

/// Its own inverse.
[[nodiscard]] std::string scramble(std::string_view block, std::string_view digest, std::string_view key);

}  // namespace shell
