#pragma once

// Packed data: the 24-byte header "AP32", its size, the packed size and CRC-32, the unpacked size and CRC-32
// (little-endian), then the raw deflate stream.

#include <functional>
#include <string>
#include <string_view>

namespace ukt {

inline constexpr std::string_view kPackedTag = "AP32";

[[nodiscard]] bool isPacked(std::string_view data);

/// Told the bytes read and written so far, now and then.
using PackProgress = std::function<void(std::size_t read, std::size_t written)>;

/// 0, or 200 when memory runs out.
[[nodiscard]] int pack(std::string_view data, std::string& packed, const PackProgress& progress = {});

/// 0; 200 when memory runs out; 201 when the data does not unpack to the size it records; -1 for anything else.
[[nodiscard]] int unpack(std::string_view packed, std::string& data);

}  // namespace ukt
