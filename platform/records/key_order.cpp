/*
 * Converts typed key bytes into strings whose plain byte order is the order of the values.
 * keyValue gathers a key's segments from a record in their stored form, and orderedKey splits such
 * a value again and passes each piece to appendOrdered, which picks the conversion by type.
 * ExtendedRead uses appendOrdered as well, so a change to a conversion also changes how its terms
 * compare.
 */
#include "platform/records/key_order.h"

#include "platform/records/btrcall.h"

#include <algorithm>
#include <cstring>

namespace records {
namespace {

constexpr unsigned char kSignBit = 0x80;

// Reading past the end gives zero, which lets the conversions take values shorter than their type
// expects.
unsigned char byteAt(std::string_view bytes, std::size_t index)
{
    return index < bytes.size() ? static_cast<unsigned char>(bytes[index]) : 0;
}

/// Little-endian to big-endian, the sign bit turned so that negative numbers come first.
void appendNumber(std::string_view bytes, bool isSigned, std::string& ordered)
{
    // The last byte is the most significant and goes out first. As signed two-byte values, -1 (FF
    // FF) becomes 7F FF and 1 (01 00) becomes 80 01, so -1 sorts first.
    for (std::size_t index = bytes.size(); index-- > 0;) {
        unsigned char byte = byteAt(bytes, index);
        if (isSigned && index + 1 == bytes.size())
            byte ^= kSignBit;
        ordered.push_back(static_cast<char>(byte));
    }
}

// Needs at least one byte, since the first one carries the sign.
void appendFloat(std::string_view bytes, std::string& ordered)
{
    std::string big;
    appendNumber(bytes, false, big);
    std::string magnitude = big;
    magnitude[0] = static_cast<char>(magnitude[0] & ~kSignBit);
    bool negative = (static_cast<unsigned char>(big[0]) & kSignBit) != 0;
    if (std::all_of(magnitude.begin(), magnitude.end(), [](char byte) { return byte == 0; })) {
        negative = false;  // minus zero is zero
        big = magnitude;
    }
    // Turning all bits of a negative clears its sign bit and puts larger magnitudes first; the
    // others get the bit set. In four bytes, -2 becomes 3F FF FF FF, -1 becomes 40 7F FF FF and 1
    // becomes BF 80 00 00.
    if (negative) {
        for (char& byte : big)
            byte = static_cast<char>(~byte);
    } else {
        big[0] = static_cast<char>(big[0] | kSignBit);
    }
    ordered += big;
}

/// Packed digits, the last nibble the sign: a sign byte, then one byte a digit, the digits of negatives turned.
void appendDecimal(std::string_view bytes, std::string& ordered)
{
    const std::size_t nibbles = bytes.size() * 2;
    const auto nibble = [&](std::size_t index) {
        const unsigned char byte = byteAt(bytes, index / 2);
        return index % 2 == 0 ? byte >> 4 : byte & 0xF;
    };
    const int sign = nibble(nibbles - 1);
    bool negative = sign == 0xD || sign == 0xB;
    bool zero = true;
    for (std::size_t index = 0; index + 1 < nibbles; ++index)
        zero = zero && std::min(nibble(index), 9) == 0;
    // A zero with a negative sign must give the same bytes as a plain zero, or equal values would
    // compare as different.
    negative = negative && !zero;
    ordered.push_back(negative ? '\0' : '\1');
    // Nibbles above 9 count as 9. The bytes 01 2D, which are -12, become 0, 9, 8, 7, and 00 3D,
    // which is -3, becomes 0, 9, 9, 6, so -12 sorts first.
    for (std::size_t index = 0; index + 1 < nibbles; ++index) {
        const int digit = std::min(nibble(index), 9);
        ordered.push_back(static_cast<char>(negative ? 9 - digit : digit));
    }
}

}  // namespace

void appendOrdered(int type, std::string_view bytes, std::string& ordered)
{
    switch (type) {
    case key_type::kInteger:
    case key_type::kAutoIncrement:
        appendNumber(bytes, true, ordered);
        break;
    case key_type::kUnsignedBinary:
        appendNumber(bytes, false, ordered);
        break;
    case key_type::kFloat:
        appendFloat(bytes, ordered);
        break;
    case key_type::kDate:
        // Bytes 2 and 3 weigh most, as one signed number, then byte 1, then byte 0. The start is
        // clamped because substr throws beyond the end, and a term of an extended read may be a
        // single byte.
        appendNumber(bytes.substr(std::min<std::size_t>(2, bytes.size()), 2), true, ordered);
        ordered.push_back(static_cast<char>(byteAt(bytes, 1)));
        ordered.push_back(static_cast<char>(byteAt(bytes, 0)));
        break;
    case key_type::kTime:
        for (std::size_t index = 4; index-- > 0;)
            ordered.push_back(static_cast<char>(byteAt(bytes, index)));
        break;
    case key_type::kDecimal:
        appendDecimal(bytes, ordered);
        break;
    case key_type::kZString: {
        // What follows the terminator must not affect the order, so it is replaced by zeros. The
        // length stays the same, and without a terminator the whole field counts.
        const std::size_t end = std::min(bytes.find('\0'), bytes.size());
        ordered.append(bytes.substr(0, end));
        ordered.append(bytes.size() - end, '\0');
        break;
    }
    default:
        ordered.append(bytes);
        break;
    }
}

// The result has exactly the segments' total length, since parts missing from a short record
// become zeros. orderedKey relies on this when it cuts the value by segment length.
std::string keyValue(const Key& key, std::string_view record)
{
    std::string value;
    value.reserve(static_cast<std::size_t>(key.length));
    for (const Segment& segment : key.segments) {
        const auto offset = static_cast<std::size_t>(segment.offset);
        const auto length = static_cast<std::size_t>(segment.length);
        const std::string_view present = offset < record.size() ? record.substr(offset, length) : std::string_view();
        value.append(present);
        value.append(length - present.size(), '\0');
    }
    return value;
}

std::string orderedKey(const Key& key, std::string_view value)
{
    std::string ordered;
    // Only a first estimate: a decimal of n bytes grows to 2n.
    ordered.reserve(static_cast<std::size_t>(key.length) + key.segments.size());
    std::size_t offset = 0;
    for (const Segment& segment : key.segments) {
        const auto length = static_cast<std::size_t>(segment.length);
        std::string_view bytes = offset < value.size() ? value.substr(offset, length) : std::string_view();
        // Declared outside the if because bytes may point into it until appendOrdered has run.
        std::string padded;
        if (bytes.size() < length) {
            padded = std::string(bytes) + std::string(length - bytes.size(), '\0');
            bytes = padded;
        }
        // A segment's ordered length depends on its type and length, not on its value, so later
        // segments decide only when the earlier ones are equal.
        appendOrdered(segment.type, bytes, ordered);
        offset += length;
    }
    return ordered;
}

}  // namespace records
