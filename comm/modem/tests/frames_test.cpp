/*
 * Checks how frames are written and read, and how modem prompts and commands are handled, without
 * a real line. Most frame tests write bytes with FrameWriter, or build them by hand, and feed them
 * through readerOf() to a FrameReader, sometimes after damaging them. everyByte() supplies the
 * data that are hardest to carry, and expectFrame() reads a header and its subpacket in the order
 * in which they were sent. The prompt test runs a ScriptedLine over fixed input instead.
 */
#include "comm/modem/tests/scripted_line.h"
#include "comm/modem/wire/frames.h"
#include "tests/support/scripted_bank/scripted_bank.h"

#include <gmock/gmock.h>
#include <zlib.h>

namespace {

using modemwire::Frame;
using modemwire::FrameEnd;
using modemwire::FrameReader;
using modemwire::FrameWriter;
using modemwire::Header;
using modemwire::Read;

/// Reads what a writer wrote.
FrameReader readerOf(const std::string& bytes)
{
    // The lambda owns a copy of the bytes and its own place in them, so a reader may outlive the
    // string it was made from. The wait it is given is ignored: once the bytes run out it gives
    // nothing each time, which the reader reports as TimeOut.
    return FrameReader([bytes, at = std::size_t{0}](int) mutable -> std::optional<std::uint8_t> {
        if (at == bytes.size())
            return std::nullopt;
        return static_cast<std::uint8_t>(bytes[at++]);
    });
}

/// Reads a header and the subpacket after it, which must be `header` and `data` that `end` ends.
void expectFrame(FrameReader& reader, const Header& header, std::string_view data, FrameEnd end)
{
    Header read;
    // The 0 allows no stray bytes before the header, so anything left over from an earlier frame
    // fails here. Read::Header also means success for a subpacket.
    ASSERT_EQ(reader.readHeader(read, 0), Read::Header);
    EXPECT_EQ(read, header);
    std::string received;
    FrameEnd readEnd{};
    ASSERT_EQ(reader.readSubpacket(received, 2048, readEnd), Read::Header);
    EXPECT_EQ(received, data);
    EXPECT_EQ(readEnd, end);
}

std::string everyByte()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // After the 256 values come CR and 0x8D, each behind an '@', a pair that ZMODEM senders treat
    // specially, and five 0x18 in a row, which would cancel the session if they went out bare.
    // That makes 265 bytes.
    return bytes + "@\r@\x8d\x18\x18\x18\x18\x18";
}

TEST(Frames, UseTheCcittCrc)
{
    EXPECT_EQ(modemwire::crc16("123456789"), 0x31C3);
}

/// What a sender writes for a header with the 32-bit check and one subpacket behind it, checked by zlib's CRC-32.
std::string withWideCheck(const Header& header, std::string_view data, FrameEnd end)
{
    // Each of these seven bytes goes out as 0x18 and the byte with bit 0x40 flipped: 0x11 becomes
    // 18 51.
    const auto escaped = [](std::string_view bytes) {
        std::string out;
        for (const char byte : bytes) {
            if (std::string_view("\x10\x11\x13\x18\x90\x91\x93").find(byte) != std::string_view::npos) {
                out += '\x18';
                out += static_cast<char>(byte ^ 0x40);
            } else {
                out += byte;
            }
        }
        return out;
    };
    const auto check = [](std::string_view bytes) {
        const auto crc =
            static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
        // The 32-bit check travels with its lowest byte first.
        return std::string{static_cast<char>(crc), static_cast<char>(crc >> 8), static_cast<char>(crc >> 16),
                           static_cast<char>(crc >> 24)};
    };
    std::string head(1, static_cast<char>(header.type));
    head.append(reinterpret_cast<const char*>(header.bytes.data()), header.bytes.size());
    // The check covers the data and the end mark, but not the 0x18 that is sent between them. It
    // is reckoned over the plain bytes, and escaping comes afterwards.
    const std::string tail = std::string(data) + static_cast<char>(end);
    return std::string("*\x18"
                       "C") +
           escaped(head + check(head)) + escaped(data) + '\x18' + static_cast<char>(end) + escaped(check(tail));
}

TEST(Frames, UseTheStandardCrc32)
{
    // The library's function leaves out the final inversion, so the test does it to reach the
    // standard check value.
    EXPECT_EQ(~modemwire::crc32("123456789"), 0xCBF43926u);
}

TEST(Frames, ReadHeadersAndSubpacketsWithThe32BitCheck)
{
    Header header{Frame::ZDATA};
    // The position is sent lowest byte first, as 91 11 13 18, and all four of these need an
    // escape.
    header.setPosition(0x18131191);
    const std::string data = everyByte();
    const std::string wide = withWideCheck(header, data, FrameEnd::ZCRCG);
    // A hex header after it brings back the 16-bit check for its subpacket.
    FrameWriter writer;
    FrameReader reader =
        readerOf(wide + writer.hexHeader({Frame::ZCOMMAND}) + writer.subpacket("text", FrameEnd::ZCRCW));

    expectFrame(reader, header, data, FrameEnd::ZCRCG);
    expectFrame(reader, {Frame::ZCOMMAND}, "text", FrameEnd::ZCRCW);

    // A flipped bit in the header's check or in the data is found.
    for (const std::size_t at : {std::size_t{8}, wide.size() / 2}) {
        std::string damaged = wide;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x04);
        FrameReader damagedReader = readerOf(damaged);
        Header read;
        std::string received;
        FrameEnd end{};
        const Read first = damagedReader.readHeader(read, 0);
        // Damage may show in the header already; only if that still reads well does the subpacket
        // get its turn, and then it must fail.
        EXPECT_TRUE(first == Read::Error || damagedReader.readSubpacket(received, 2048, end) == Read::Error) << at;
    }
}

TEST(Frames, WriteHexHeadersWithoutXon)
{
    FrameWriter writer;
    EXPECT_EQ(writer.hexHeader({Frame::ZRQINIT}), "**\x18"
                                                  "B00000000000000\r\n");
    Header answer{Frame::ZSINIT};
    // 1024 is 0x400, which gives the digits 00 04 00 00 after the type 02, lowest byte first.
    answer.setNumber(1024);
    const std::string text = writer.hexHeader(answer);
    EXPECT_EQ(text.substr(0, 14), "**\x18"
                                  "B0200040000");
}

TEST(Frames, CarryEveryByteBothWays)
{
    const std::string data = everyByte();
    for (const FrameEnd end : {FrameEnd::ZCRCE, FrameEnd::ZCRCG, FrameEnd::ZCRCQ, FrameEnd::ZCRCW}) {
        FrameWriter writer;
        Header header{Frame::ZDATA};
        header.setPosition(0x18131191);
        const std::string bytes = writer.binaryHeader(header) + writer.subpacket(data, end) +
                                  writer.hexHeader({Frame::ZEOF, {0x18, 0x11, 0x13, 0xFF}});
        // Nothing that a line or a modem might eat travels bare.
        for (const char bare : {'\x10', '\x11', '\x13', '\x90', '\x91', '\x93'})
            EXPECT_EQ(bytes.find(bare), bytes.npos);

        FrameReader reader = readerOf(bytes);
        expectFrame(reader, header, data, end);
        Header read;
        ASSERT_EQ(reader.readHeader(read, 0), Read::Header);
        EXPECT_EQ(read.type, Frame::ZEOF);
        // The first header byte is the lowest of the position, so 18 11 13 FF reads as 0xFF131118.
        EXPECT_EQ(read.position(), 0xFF131118u);
    }
}

TEST(Frames, EscapeEveryControlCharacterForAPeerThatAsks)
{
    const std::string data = everyByte();
    FrameWriter writer;
    writer.escapeControls();
    Header header{Frame::ZACK};
    // Its bytes 1F 0D 00 01 are all control characters outside the set that is escaped for every
    // peer.
    header.setPosition(0x01000D1F);
    const std::string bytes = writer.binaryHeader(header) + writer.subpacket(data, FrameEnd::ZCRCW);
    // The only control character that goes bare is the escape itself, and what follows it is none.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<std::uint8_t>(bytes[at]);
        // Zero here means 0x00 to 0x1F or 0x80 to 0x9F. Such a byte has to be the escape 0x18, and
        // the one after it must lie outside both ranges: 0x8D travels as 18 CD. The extra step
        // then passes over the pair.
        if ((byte & 0x60) != 0)
            continue;
        ASSERT_EQ(byte, 0x18) << at;
        ASSERT_LT(at + 1, bytes.size());
        EXPECT_NE(static_cast<std::uint8_t>(bytes[at + 1]) & 0x60, 0) << at;
        ++at;
    }

    FrameReader reader = readerOf(bytes);
    expectFrame(reader, header, data, FrameEnd::ZCRCW);
}

TEST(Frames, RefuseWhatIsDamagedOrTooLong)
{
    FrameWriter writer;
    std::string bytes = writer.subpacket("a subpacket", FrameEnd::ZCRCW);
    std::string received;
    FrameEnd end{};
    // The text has 11 characters, one more than the limit of 10. This has to be tried before the
    // bytes are damaged, or the check would fail for another reason.
    EXPECT_EQ(readerOf(bytes).readSubpacket(received, 10, end), Read::Error);
    bytes[3] ^= 1;
    EXPECT_EQ(readerOf(bytes).readSubpacket(received, 2048, end), Read::Error);
    EXPECT_EQ(readerOf("\x18\x18\x18\x18\x18").readSubpacket(received, 2048, end), Read::Cancelled);
    EXPECT_EQ(readerOf("").readSubpacket(received, 2048, end), Read::TimeOut);

    std::string header = writer.hexHeader({Frame::ZFILE});
    // Index 6 is the first digit after the type. '1' is still a valid hex digit, so only the check
    // can find the change.
    header[6] = '1';
    Header read;
    EXPECT_EQ(readerOf(header).readHeader(read, 100), Read::Error);
    // The limit counts stray bytes before a header: 20 are too many for 10, while exactly 10 still
    // pass.
    EXPECT_EQ(readerOf(std::string(20, 'x') + writer.hexHeader({Frame::ZFIN})).readHeader(read, 10), Read::Error);
    EXPECT_EQ(readerOf(std::string(10, 'x') + writer.hexHeader({Frame::ZFIN})).readHeader(read, 10), Read::Header);
    // The last argument decides whether a 'C' counts as a request, given as Nak. Without it the
    // 'C' is one more stray byte, and the input runs out.
    EXPECT_EQ(readerOf("xC").readHeader(read, 10, true), Read::Nak);
    EXPECT_EQ(readerOf("xC").readHeader(read, 10, false), Read::TimeOut);
}

class Prompts : public testing::Test, protected test::RecordingSession {
protected:
    dialink::LineSettings settings;
    // Needs block from the base class, which is built before the members.
    dialink::Channel channel{block};
};

TEST_F(Prompts, AreFoundInAnyRunOfBytes)
{
    // The first and third cases need a partial match to be kept when a byte does not fit: in
    // "oogin:" the second 'o' starts the word anew, and in "ssssword" the last two 's' still
    // count.
    const struct {
        std::string_view input, text;
        bool found;
    } cases[] = {
        {"oogin:", "ogin", true}, {"loggin:", "ogin", false}, {"ssssword", "ssword", true}, {"", "ogin", false}};
    for (const auto& [input, text, found] : cases) {
        test::ScriptedLine line(channel, settings, std::string(input));
        EXPECT_EQ(line.waitFor(text, 10), found) << input;
    }
}

TEST_F(Prompts, ModemCommandsExpandCarets)
{
    // Both ^M and ^j give CR and LF, and small letters count as capitals. Pairs are taken from the
    // left, so "^^^_" is 1E 1F. A caret before a digit or at the end stays as it is. The explicit
    // length of 2 keeps the zero that ^@ gives.
    const struct {
        std::string_view text, expanded;
    } cases[] = {
        {"ATZ^M", "ATZ\r\n"},
        {"^j", "\r\n"},
        {"^a^@", std::string_view("\x01\0", 2)},
        {"^[^\\^]^^^_", "\x1b\x1c\x1d\x1e\x1f"},
        {"^1", "^1"},
        {"50%^", "50%^"},
    };
    for (const auto& [text, expanded] : cases)
        EXPECT_EQ(dialink::expandControls(text), expanded) << text;
}

}  // namespace
