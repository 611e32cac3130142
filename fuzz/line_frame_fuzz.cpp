/*
 * Reads the input as a stream of modem headers and subpackets through a FrameReader. Each header
 * that is read is written in binary and in hex form and must read back equal, and no accepted
 * subpacket may exceed the chosen size.
 */
#include "comm/modem/wire/frames.h"

#include <cstdlib>

using modemwire::Read;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the packet size and whether a header may fall back to XMODEM.
    if (size == 0)
        return 0;
    // The low seven bits give a limit of 1 to 2033, the top bit the fallback: 0x85 means 5 * 16 +
    // 1 = 81 with fallback.
    const std::size_t limit = (data[0] & 0x7F) * 16 + 1;
    const bool fallback = (data[0] & 0x80) != 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    modemwire::FrameReader reader([&](int) -> std::optional<std::uint8_t> {
        // The reader and the loop below share rest, so the loop sees how much was consumed.
        if (rest.empty())
            return std::nullopt;
        const auto byte = static_cast<std::uint8_t>(rest.front());
        rest.remove_prefix(1);
        return byte;
    });

    for (int reads = 0; !rest.empty() && reads < 1000; ++reads) {
        modemwire::Header header;
        if (const Read read = reader.readHeader(header, limit * 2 + 10, fallback); read == Read::Header) {
            // What was read, written again, reads the same.
            modemwire::FrameWriter writer;
            const std::string again = writer.binaryHeader(header) + writer.hexHeader(header);
            std::string_view copy = again;
            modemwire::FrameReader check([&](int) -> std::optional<std::uint8_t> {
                if (copy.empty())
                    return std::nullopt;
                const auto byte = static_cast<std::uint8_t>(copy.front());
                copy.remove_prefix(1);
                return byte;
            });
            // The first pass reads the binary form, the second the hex one that follows it.
            for (int i = 0; i < 2; ++i) {
                modemwire::Header reread;
                if (check.readHeader(reread, 0) != Read::Header || !(reread == header))
                    std::abort();
            }
        } else if (read == Read::Nak && !fallback) {
            // A Nak is an acceptable answer only when fallback is allowed.
            std::abort();
        }
        std::string subpacket;
        modemwire::FrameEnd end{};
        if (reader.readSubpacket(subpacket, limit, end) == Read::Header && subpacket.size() > limit)
            std::abort();
    }
    return 0;
}
