#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace core {

/// The longest line that the system's text files hold, without its end.
inline constexpr std::size_t kMaxLineLength = 8191;

enum class Whence { Start, Current, End };

/// Direct goes around the read buffer, and so sees what other processes have written since it was filled.
enum class Transfer { Buffered, Direct };

/// A source and sink of bytes and lines, with one position for reading and writing.
class IO_DEVICE {
public:
    IO_DEVICE(const IO_DEVICE&) = delete;
    IO_DEVICE& operator=(const IO_DEVICE&) = delete;
    virtual ~IO_DEVICE() = default;

    [[nodiscard]] virtual bool isOpen() const = 0;

    /// True when closed, or when a read has met the end since the last seek.
    [[nodiscard]] virtual bool eof() const = 0;

    /// Whether a read has failed since the device was opened or reset; to a reader that looks like the end.
    [[nodiscard]] virtual bool readFailed() const = 0;

    /// The new position, or -1.
    virtual std::int64_t seek(std::int64_t offset, Whence whence = Whence::Start,
                              Transfer transfer = Transfer::Buffered) = 0;
    [[nodiscard]] virtual std::int64_t tell() const = 0;

    /// Back to the start, forgetting whatever was read ahead.
    virtual void reset() = 0;

    /// The number of bytes read, short only at the end; -1 when closed or on an error.
    [[nodiscard]] virtual std::int64_t readBlock(std::span<char> buffer, Transfer transfer = Transfer::Buffered) = 0;

    /// False unless every byte was written.
    [[nodiscard]] virtual bool writeBlock(std::string_view bytes) = 0;

    /// Cuts the data at the position.
    [[nodiscard]] virtual bool resume() = 0;

    /// Nothing at the end.
    [[nodiscard]] std::optional<char> getChar();
    [[nodiscard]] bool putChar(char character) { return writeBlock({&character, 1}); }

    /// The text up to the next LF or zero byte, without any CR. What exceeds the length is skipped.
    /// Nothing at the end, or when the line starts with a zero byte.
    [[nodiscard]] std::optional<std::string> readLine(std::size_t maxLength = kMaxLineLength);

    /// The text, then CR LF.
    [[nodiscard]] bool writeLine(std::string_view text);

protected:
    IO_DEVICE() = default;

    /// Some of the bytes at the position, which does not move; none at the end.
    virtual std::string_view peek() = 0;

    /// Moves past bytes that peek() has shown.
    virtual void skip(std::size_t count) = 0;

    std::int64_t readThroughPeek(std::span<char> buffer);
};

// Signed 16-bit values, low byte first.
[[nodiscard]] std::optional<std::int16_t> GetShort(IO_DEVICE& device);
[[nodiscard]] bool PutShort(std::int16_t value, IO_DEVICE& device);

}  // namespace core
