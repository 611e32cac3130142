/*
 * Erases secrets, sums and lowers bytes, and reads fields from the front of a buffer; a reader
 * that has failed once stays failed.
 */
#include "crypto/rsa/engine/bytes.h"

#include <cstring>

namespace rsa {

Secret::~Secret()
{
    // Unlike a plain memset, this is not optimised away although the bytes are never read again.
    explicit_bzero(bytes_.data(), bytes_.size());
}

// Wraps at 65536: 258 bytes of 255 add up to 65790 and give 254.
std::uint16_t checksum(std::string_view bytes)
{
    std::uint16_t sum = 0;
    for (const unsigned char byte : bytes)
        sum += byte;
    return sum;
}

std::string lowerLatin(std::string_view text)
{
    std::string lower(text);
    for (char& letter : lower) {
        if (letter >= 'A' && letter <= 'Z')
            letter += 'a' - 'A';
    }
    return lower;
}

std::string_view FieldReader::bytes(std::size_t count)
{
    // A field that does not fit consumes nothing: with 3 bytes left, asking for 4 leaves all 3 in
    // rest(), yet later reads come back empty too.
    if (!ok_ || count > rest_.size()) {
        fail();
        return {};
    }
    const std::string_view field = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return field;
}

std::uint32_t FieldReader::number(std::size_t size)
{
    // Past the end bytes() is empty, and the number 0.
    return platform::getBigEndian(bytes(size), 0, size);
}

}  // namespace rsa
