#pragma once

#include <cstdint>
#include <string_view>

namespace formdesk {

inline constexpr std::string_view kStreamSignature = "TPF0";

/// The byte before each value of a component stream.
enum class Tag : std::uint8_t {
    End = 0,
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Float = 5,
    ShortText = 6,
    Identifier = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LongText = 12,
    Nil = 13,
    Collection = 14,
    Utf16 = 18,
    Int64 = 19,
    Utf8 = 20,
};

// A float is 64 bits of mantissa with the leading one, then 15 bits of exponent and the sign.
inline constexpr int kMantissaBits = 64;
inline constexpr int kExponentBias = 16382;
inline constexpr unsigned kFloatSign = 0x8000;

}  // namespace formdesk
