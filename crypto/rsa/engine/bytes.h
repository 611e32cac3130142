#pragma once

#include "platform/os/byte_order.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rsa {

/// Takes a stream of bytes, piece by piece.
using Sink = std::function<void(std::string_view)>;

/// Bytes that are erased when they are no longer needed. Their number is fixed, so no copy is left behind.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::size_t size) : bytes_(size, '\0') {}
    explicit Secret(std::string_view bytes) : bytes_(bytes) {}
    Secret(const Secret&) = default;
    Secret& operator=(const Secret&) = delete;
    ~Secret();

    [[nodiscard]] char* data() { return bytes_.data(); }
    [[nodiscard]] std::size_t size() const { return bytes_.size(); }
    [[nodiscard]] std::string_view view() const { return bytes_; }

private:
    std::string bytes_;
};

[[nodiscard]] constexpr std::uint8_t byteAt(std::string_view bytes, std::size_t index)
{
    return static_cast<std::uint8_t>(bytes[index]);
}

using platform::bigEndian;

inline constexpr std::size_t kChecksumSize = 2;

/// The sum of the bytes, overflow dropped.
[[nodiscard]] std::uint16_t checksum(std::string_view bytes);

[[nodiscard]] std::string lowerLatin(std::string_view text);

/// Takes fields from the front of some bytes. Past their end it gives zeros and empty texts, and is no longer ok().
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : rest_(bytes) {}

    std::string_view bytes(std::size_t count);
    std::uint32_t number(std::size_t size);
    std::uint8_t byte() { return static_cast<std::uint8_t>(number(1)); }

    [[nodiscard]] std::string_view rest() const { return rest_; }
    [[nodiscard]] bool ok() const { return ok_; }
    void fail() { ok_ = false; }

private:
    std::string_view rest_;
    bool ok_ = true;
};

}  // namespace rsa
