#pragma once

// The little-endian numbers and zero-terminated texts of which byte code and program files are made.

#include "platform/os/byte_order.h"

#include <concepts>

namespace core::qol {

template <std::integral Number>
std::string bytesOf(Number number)
{
    return platform::littleEndian(static_cast<std::uint32_t>(number), sizeof number);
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
        const std::string_view bytes = take(sizeof(Number));
        return static_cast<Number>(platform::getLittleEndian(bytes, 0, bytes.size()));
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
