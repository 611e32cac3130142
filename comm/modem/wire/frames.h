#pragma once

// The framing of the line file transfer: headers, data subpackets, their escaping and CRC-16, both ways. The bytes
// are described in docs/formats/line-protocol.md. Both the client and the practice bank speak through these classes.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace modemwire {

enum class Frame : std::uint8_t {
    ZRQINIT = 0,
    ZRINIT = 1,
    ZSINIT = 2,
    ZACK = 3,
    ZFILE = 4,
    ZSKIP = 5,
    ZNAK = 6,
    ZABORT = 7,
    ZFIN = 8,
    ZRPOS = 9,
    ZDATA = 10,
    ZEOF = 11,
    ZFERR = 12,
    ZCRC = 13,
    ZCHALLENGE = 14,
    ZCOMPL = 15,
    ZCAN = 16,
    ZFREECNT = 17,
    ZCOMMAND = 18,
};
inline constexpr int kLastFrame = static_cast<int>(Frame::ZCOMMAND);

/// How a data subpacket ends, and what the receiver does next.
enum class FrameEnd : std::uint8_t {
    ZCRCE = 'h',  ///< The last of the frame; a header follows.
    ZCRCG = 'i',  ///< More follow, no answer.
    ZCRCQ = 'j',  ///< More follow, acknowledge.
    ZCRCW = 'k',  ///< Acknowledge, then a header follows.
};

inline constexpr char kZpad = '*';
inline constexpr char kZdle = 0x18;
inline constexpr char kCan = 0x18;
inline constexpr char kNak = 21;
inline constexpr char kSoh = 1;
inline constexpr char kStx = 2;
inline constexpr char kEot = 4;
inline constexpr char kAck = 6;

/// The largest data subpacket either side accepts.
inline constexpr std::size_t kLargestSubpacket = 2048;

/// Ten CAN and ten backspaces: whoever reads it gives up the transfer.
inline constexpr std::string_view kCanit = "\x18\x18\x18\x18\x18\x18\x18\x18\x18\x18\b\b\b\b\b\b\b\b\b\b";

/// ZF0 of the commands that the bank's host sends in ZCOMMAND, and of the client's answers to them.
namespace flags {
inline constexpr std::uint8_t kCommandMark = 0x80;  ///< Without it a ZCOMMAND is no command.
inline constexpr std::uint8_t kShowText = 0x40;
inline constexpr std::uint8_t kSendFiles = 0x20;
inline constexpr std::uint8_t kQuery = 0x01;
inline constexpr std::uint8_t kPacketSizeMark = 0x10;  ///< On the ZACK that settles the packet size.

inline constexpr std::uint8_t kRefused = 0x82;
inline constexpr std::uint8_t kCommandDone = 0xA4;
inline constexpr std::uint8_t kQueryAnswer = 0x81;
inline constexpr std::uint8_t kAnswerTaken = 0x84;
inline constexpr std::uint8_t kFileAnnouncement = 0xA0;

/// ZF0 of a sender's ZSINIT: it hears only escaped control characters.
inline constexpr std::uint8_t kEscapeControls = 0x40;

/// Besides kCommandMark, on the host's acknowledgement of a query answer.
inline constexpr std::uint8_t kAcknowledged = 0x01;
inline constexpr std::uint8_t kAnswerRefused = 0x02;
}  // namespace flags

[[nodiscard]] std::uint16_t crc16(std::string_view bytes, std::uint16_t crc = 0);

/// The 32-bit check of the frames that a sender chooses when the receiver offers it: the register before the final
/// complement, so that it can go on. Over a frame and its own check it leaves kCrc32Residue.
[[nodiscard]] std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0xFFFFFFFF);
inline constexpr std::uint32_t kCrc32Residue = 0xDEBB20E3;

struct Header {
    Frame type = Frame::ZRQINIT;
    std::array<std::uint8_t, 4> bytes{};  ///< P0 to P3; P3 is the flags byte ZF0.

    /// P0 and P1: a receiver's buffer length.
    [[nodiscard]] std::uint32_t bufferLength() const { return lowFirst(2); }
    /// P0 to P2: a command's or a query's sequence number, a packet size.
    [[nodiscard]] std::uint32_t number() const { return lowFirst(3); }
    /// P0 to P3: a file position.
    [[nodiscard]] std::uint32_t position() const { return lowFirst(4); }
    [[nodiscard]] std::uint8_t flags() const { return bytes[3]; }

    void setBufferLength(std::uint32_t value) { setLowFirst(value, 2); }
    void setNumber(std::uint32_t value) { setLowFirst(value, 3); }
    void setPosition(std::uint32_t value) { setLowFirst(value, 4); }
    void setFlags(std::uint8_t value) { bytes[3] = value; }

    bool operator==(const Header&) const = default;

private:
    /// The number in the first `width` of P0 to P3, low byte first.
    [[nodiscard]] std::uint32_t lowFirst(std::size_t width) const;
    void setLowFirst(std::uint32_t value, std::size_t width);
};

/// Turns frames into bytes. It remembers the last byte it gave out, for the one escape that depends on it.
class FrameWriter {
public:
    [[nodiscard]] std::string hexHeader(const Header& header);
    [[nodiscard]] std::string binaryHeader(const Header& header);
    [[nodiscard]] std::string subpacket(std::string_view data, FrameEnd end);

    /// From now on every control character (0x00 to 0x1F, and the same with bit 7) of a binary header or a
    /// subpacket goes escaped, as a peer asks whose line swallows them: it drops those that come bare.
    void escapeControls() { escapeControls_ = true; }

private:
    void put(std::string& out, std::uint8_t byte);

    std::uint8_t last_ = 0;
    bool escapeControls_ = false;
};

/// Where the reader gets its bytes: the next one, or nothing when `seconds` passed without one. It may throw to
/// abandon the read.
using ByteSource = std::function<std::optional<std::uint8_t>(int seconds)>;

/// The same, a block at a time: at least one byte, valid until the next call, or nothing when `seconds` passed
/// without one. The reader takes what it is given before it asks again.
using BlockSource = std::function<std::string_view(int seconds)>;

/// What a read came to.
enum class Read {
    Header,     ///< Or a subpacket, whose end is in `end`.
    TimeOut,    ///< No byte within the limit.
    Cancelled,  ///< Five CAN in a row.
    Error,      ///< Too much garbage, a bad CRC, a bad escape, or a subpacket over its limit.
    Nak,        ///< XMODEM's NAK, 'C' or 'G' where a header was expected; see `fallback`.
};

/// Reads frames in blocks, as the line delivers them; what it has taken and not used waits for the next read.
class FrameReader {
public:
    explicit FrameReader(BlockSource source) : source_(std::move(source)) {}
    explicit FrameReader(ByteSource source);

    /// Reads up to and including a header, skipping at most `garbage` bytes before it. With `allowFallback`, a
    /// NAK, 'C' or 'G' in the garbage ends the read as Read::Nak, and `fallback()` tells which came.
    [[nodiscard]] Read readHeader(Header& header, std::size_t garbage, bool allowFallback = false,
                                  int seconds = kProtocolWait);

    /// Reads a subpacket of at most `limit` bytes into `data`. Its check is as wide as that of the binary header
    /// read last.
    [[nodiscard]] Read readSubpacket(std::string& data, std::size_t limit, FrameEnd& end, int seconds = kProtocolWait);

    [[nodiscard]] char fallback() const { return fallback_; }

    /// The next byte as it came, outside any frame.
    [[nodiscard]] std::optional<std::uint8_t> readByte(int seconds);

    static constexpr int kProtocolWait = 100;
    static constexpr int kLineEndWait = 1;

private:
    enum Special : int { kNone = -1, kTimeOut = -2, kCancelled = -3, kBad = -4, kEndBase = 0x100 };

    /// False when nothing came within the time.
    [[nodiscard]] bool fill(int seconds);
    [[nodiscard]] int next(int seconds);
    /// A byte with escapes undone, kEndBase + an end character, or a special value.
    [[nodiscard]] int unescaped(int seconds);
    /// A header byte with bit 7 cleared and XON/XOFF dropped.
    [[nodiscard]] int sevenBit(int seconds);
    [[nodiscard]] Read readHexHeader(Header& header, int seconds);
    /// `wide`: with the 32-bit check.
    [[nodiscard]] Read readBinaryHeader(Header& header, int seconds, bool wide);
    /// The check behind a subpacket's data and its end.
    [[nodiscard]] Read readCheck(std::string_view data, char end, int seconds);
    [[nodiscard]] static Read asRead(int special);

    BlockSource source_;
    std::string taken_;
    std::size_t used_ = 0;
    int cans_ = 0;
    char fallback_ = 0;
    bool wideCheck_ = false;  ///< The binary header read last had the 32-bit check, and so have its subpackets.
};

}  // namespace modemwire
