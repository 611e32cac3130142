#pragma once

#include "crypto/rsa/engine/packet.h"
#include "platform/os/file.h"

namespace rsa {

/// A file that is read from front to back, in memory of a fixed size.
class Source {
public:
    [[nodiscard]] static std::optional<Source> open(std::string_view path);

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::uint64_t remaining() const { return end_ - position_; }

    /// The next bytes, or as many as there are; they remain to be read.
    [[nodiscard]] std::string peek(std::size_t count) const;

    /// Nothing when there are fewer.
    [[nodiscard]] std::optional<std::string> take(std::size_t count);

    /// Hands over all that remains, which can be done again. False when the file cannot be read.
    [[nodiscard]] bool copyTo(const Sink& sink) const;

    /// Reads the head of the next packet and leaves only its body to be read. False when the file is shorter.
    [[nodiscard]] bool enterPacket();

    /// The body of the next packet; nothing when it is cut short or longer than the limit.
    [[nodiscard]] std::optional<std::string> takePacket(std::size_t longestBody);

    [[nodiscard]] PacketType nextPacketType() const { return packetTypeOf(peek(1)); }

private:
    Source(platform::File file, std::string_view path, std::uint64_t size);

    std::optional<std::uint64_t> takeHead();

    platform::File file_;
    std::string path_;
    std::uint64_t position_ = 0;
    std::uint64_t end_;
};

/// The name of the archive or picture format whose signature starts the file; such data does not compress.
[[nodiscard]] std::optional<std::string_view> archiveFormatOf(const Source& source);

/// Nothing when the file cannot be read.
[[nodiscard]] std::optional<std::string> md5File(std::string_view path);

}  // namespace rsa
