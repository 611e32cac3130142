#pragma once

// The little-endian numbers and zero-terminated texts of which byte code and program files are made.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace core::qol {

template <std::integral Number>
std::string bytesOf(Number number)
{
    std::string bytes;
    for (std::size_t index = 0; index < sizeof number; ++index)
        bytes += static_cast<char>(number >> 8 * index);
    return bytes;
}

/// Reading past the end gives zeros and empty texts, and is remembered.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : rest_(bytes) {}

    std::string_view take(std::size_t count)
    {
        overrun_ |= count > rest_.size();
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    template <std::integral Number>
    Number number()
    {
        std::uint32_t value = 0;
        for (int shift = 0; const unsigned char byte : take(sizeof(Number))) {
            value |= std::uint32_t{byte} << shift;
            shift += 8;
        }
        return static_cast<Number>(value);
    }

    std::string_view text()
    {
        const std::string_view taken = take(rest_.find('\0'));
        take(1);
        return taken;
    }

    [[nodiscard]] std::size_t left() const { return rest_.size(); }
    [[nodiscard]] bool overrun() const { return overrun_; }

private:
    std::string_view rest_;
    bool overrun_ = false;
};

}  // namespace core::qol
