#pragma once

#include <string>
#include <string_view>

namespace parcel {

/// Every length on the wire is two bytes, the high one first.
inline constexpr std::size_t kLengthSize = 2;

inline std::string lengthBytes(std::size_t length)
{
    return {static_cast<char>(length >> 8), static_cast<char>(length)};
}

inline std::size_t leadingLength(std::string_view bytes)
{
    return static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
}

}  // namespace parcel
