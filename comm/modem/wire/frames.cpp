/*
 * Writes and reads ZMODEM frames: headers in hex or binary form, and data subpackets, each with
 * its check. The writer passes binary bytes through put(), which escapes what the line might
 * swallow and remembers the last byte sent. The reader takes blocks from its source into a buffer
 * and works in layers: next() counts cancel bytes, sevenBit() and unescaped() clean the stream,
 * and the read functions build on these. The last good header decides how wide the check of the
 * following subpackets is, so a header has to be read before its data.
 */
#include "comm/modem/wire/frames.h"
#include "platform/os/byte_order.h"

#include <algorithm>
#include <zlib.h>

namespace modemwire {
namespace {

constexpr char kBinaryKind = 'A';
constexpr char kHexKind = 'B';
constexpr char kWideBinaryKind = 'C';
constexpr int kCansToCancel = 5;
/// The check of a header or a subpacket, two bytes high first, unless it is the wide one.
constexpr std::size_t kCheckSize = 2;

// The mask ignores the top bit, so 0x91 and 0x93 count as well as 0x11 and 0x13.
bool isFlowControl(int byte)
{
    return (byte & 0x7F) == 0x11 || (byte & 0x7F) == 0x13;
}

/// The bytes inside a subpacket that are not data as they stand: ZDLE, which is also CAN, and XON and XOFF.
constexpr std::array<bool, 256> kNotPlain = [] {
    std::array<bool, 256> table{};
    table[static_cast<std::uint8_t>(kZdle)] = true;
    for (const int byte : {0x11, 0x13, 0x91, 0x93})
        table[byte] = true;
    return table;
}();

constexpr std::array<std::uint16_t, 256> kCrcTable = [] {
    std::array<std::uint16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        // For byte 1 the register starts at 0x0100, seven shifts bring it to 0x8000, and the
        // eighth pushes the bit out and leaves 0x1021, the entry for 1.
        auto crc = static_cast<std::uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
        table[byte] = crc;
    }
    return table;
}();

bool isControl(std::uint8_t byte)
{
    // True for 0x00 to 0x1F and for 0x80 to 0x9F, the same codes with the top bit set.
    return (byte & 0x60) == 0;
}

bool mustEscape(std::uint8_t byte, std::uint8_t last)
{
    switch (byte) {
    case 0x10:
    case 0x11:
    case 0x13:
    case 0x18:
    case 0x90:
    case 0x91:
    case 0x93:
        return true;
    default:
        // Telenet's command escape is "@" and CR.
        return (byte & 0x7F) == '\r' && (last & 0x7F) == '@';
    }
}

std::string headerBytes(const Header& header)
{
    std::string bytes(1, static_cast<char>(header.type));
    for (const std::uint8_t byte : header.bytes)
        bytes += static_cast<char>(byte);
    return bytes;
}

}  // namespace

std::uint16_t crc16(std::string_view bytes, std::uint16_t crc)
{
    for (const char character : bytes)
        crc =
            static_cast<std::uint16_t>(crc << 8 ^ kCrcTable[(crc >> 8 ^ static_cast<std::uint8_t>(character)) & 0xFF]);
    return crc;
}

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc)
{
    // zlib's is the same check over several bytes at a time; it inverts the register before and after.
    const uLong inverted = ::crc32_z(~crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    // Because both inversions are undone, the result is the bare register and can be passed in
    // again to go on with more bytes, as readCheck() does.
    return static_cast<std::uint32_t>(~inverted);
}

std::uint32_t Header::lowFirst(std::size_t width) const
{
    return platform::getLittleEndian({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, 0, width);
}

void Header::setLowFirst(std::uint32_t value, std::size_t width)
{
    // Only the first width bytes change and the rest keep their values; width must not be more
    // than the header holds.
    const std::string lowFirst = platform::littleEndian(value, width);
    std::copy(lowFirst.begin(), lowFirst.end(), bytes.begin());
}

// Writing

void FrameWriter::put(std::string& out, std::uint8_t byte)
{
    if (mustEscape(byte, last_) || (escapeControls_ && isControl(byte))) {
        out += kZdle;
        // Flipping this bit makes a control code printable: 0x18 goes out as 0x18 0x58, and
        // unescaped() flips it back.
        byte ^= 0x40;
    }
    out += static_cast<char>(byte);
    // This is the byte as sent, after any flip, since the rule for CR after "@" concerns what the
    // line sees.
    last_ = byte;
}

std::string FrameWriter::hexHeader(const Header& header)
{
    std::string out{kZpad, kZpad, kZdle, kHexKind};
    std::string bytes = headerBytes(header);
    bytes += platform::bigEndian(crc16(bytes), kCheckSize);
    out += platform::hexText(bytes, platform::HexCase::Lower);
    out += "\r\n";
    // The hex form does not go through put(), so the last byte is noted by hand.
    last_ = '\n';
    return out;
}

std::string FrameWriter::binaryHeader(const Header& header)
{
    std::string out{kZpad, kZdle, kBinaryKind};
    const std::string bytes = headerBytes(header);
    for (const char byte : bytes + platform::bigEndian(crc16(bytes), kCheckSize))
        put(out, byte);
    return out;
}

std::string FrameWriter::subpacket(std::string_view data, FrameEnd end)
{
    std::string out;
    out.reserve(data.size() + data.size() / 8 + 8);
    for (const char byte : data)
        put(out, byte);
    out += kZdle;
    out += static_cast<char>(end);
    // The end mark is sent without put(), but the first check byte is escaped according to what
    // stands before it.
    last_ = static_cast<std::uint8_t>(end);
    // The check covers the data and then the end mark, so a damaged mark is noticed too.
    for (const char byte : platform::bigEndian(crc16(std::string(1, static_cast<char>(end)), crc16(data)), kCheckSize))
        put(out, byte);
    return out;
}

// Reading

FrameReader::FrameReader(ByteSource source)
    : source_([source = std::move(source), byte = char{}](int seconds) mutable -> std::string_view {
          const std::optional<std::uint8_t> got = source(seconds);
          if (!got)
              return {};
          byte = static_cast<char>(*got);
          // The view points at the byte kept inside the lambda, which the next call overwrites;
          // fill() copies it before that.
          return {&byte, 1};
      })
{}

bool FrameReader::fill(int seconds)
{
    if (used_ < taken_.size())
        return true;
    // The source is asked only when the buffer is used up. An empty block means that nothing came
    // in time.
    const std::string_view block = source_(seconds);
    taken_.assign(block);
    used_ = 0;
    return !block.empty();
}

std::optional<std::uint8_t> FrameReader::readByte(int seconds)
{
    if (!fill(seconds))
        return std::nullopt;
    return static_cast<std::uint8_t>(taken_[used_++]);
}

int FrameReader::next(int seconds)
{
    if (!fill(seconds))
        return kTimeOut;
    const auto byte = static_cast<std::uint8_t>(taken_[used_++]);
    // Any other byte starts the count again, so only five in a row cancel. The count is cleared on
    // reporting, so later reads begin afresh.
    cans_ = byte == kCan ? cans_ + 1 : 0;
    if (cans_ >= kCansToCancel) {
        cans_ = 0;
        return kCancelled;
    }
    return byte;
}

int FrameReader::sevenBit(int seconds)
{
    for (;;) {
        const int byte = next(seconds);
        if (byte < 0)
            return byte;
        // Flow control bytes may come in between at any point and are passed over; the rest lose
        // their top bit, which a line with parity may have set.
        if (!isFlowControl(byte))
            return byte & 0x7F;
    }
}

int FrameReader::unescaped(int seconds)
{
    int byte = next(seconds);
    while (byte >= 0 && isFlowControl(byte))
        byte = next(seconds);
    if (byte != kZdle)
        return byte;

    // The escape byte is also the cancel byte. A run of them is read on here until next() reports
    // the fifth or another byte ends the run.
    int escaped = next(seconds);
    while (escaped == kCan)
        escaped = next(seconds);
    if (escaped < 0)
        return escaped;
    switch (escaped) {
    case static_cast<int>(FrameEnd::ZCRCE):
    case static_cast<int>(FrameEnd::ZCRCG):
    case static_cast<int>(FrameEnd::ZCRCQ):
    case static_cast<int>(FrameEnd::ZCRCW):
        // The offset sets an end mark apart from a data byte of the same value; callers compare
        // with kEndBase.
        return kEndBase + escaped;
    case 'l':
        return 0x7F;
    case 'm':
        return 0xFF;
    default:
        // Only a byte that the flip could have produced is accepted: 0x4D gives CR, while 0x20 is
        // bad.
        return (escaped & 0x60) == 0x40 ? escaped ^ 0x40 : kBad;
    }
}

Read FrameReader::asRead(int special)
{
    switch (special) {
    case kTimeOut:
        return Read::TimeOut;
    case kCancelled:
        return Read::Cancelled;
    default:
        return Read::Error;
    }
}

Read FrameReader::readHeader(Header& header, std::size_t garbage, bool allowFallback, int seconds)
{
    for (std::size_t skipped = 0;; ++skipped) {
        int byte = sevenBit(seconds);
        if (byte == kZpad) {
            while (byte == kZpad)
                byte = sevenBit(seconds);
            if (byte == kZdle) {
                byte = sevenBit(seconds);
                if (byte == kBinaryKind || byte == kWideBinaryKind)
                    return readBinaryHeader(header, seconds, byte == kWideBinaryKind);
                if (byte == kHexKind)
                    return readHexHeader(header, seconds);
            }
        }
        if (byte < 0)
            return asRead(byte);
        // A receiver of the older XMODEM kind asks with one of these letters. The letter is kept
        // for the caller, who learns from Nak that no header will come.
        if (allowFallback && (byte == kNak || byte == 'C' || byte == 'G')) {
            fallback_ = static_cast<char>(byte);
            return Read::Nak;
        }
        // With garbage at 0 the first byte that starts no header is an error; with 2 it is the
        // third. A run of pads counts as one.
        if (skipped >= garbage)
            return Read::Error;
    }
}

Read FrameReader::readHexHeader(Header& header, int seconds)
{
    std::string bytes;
    constexpr std::size_t kHexBytes = 7;
    while (bytes.size() < kHexBytes) {
        const int high = sevenBit(seconds);
        // A failed first digit is passed on without a second read, which would cost another wait.
        const int low = high < 0 ? high : sevenBit(seconds);
        if (low < 0)
            return asRead(low);
        // Senders write lower-case digits, and some write upper-case ones.
        const auto byte = platform::hexByte(static_cast<char>(high), static_cast<char>(low));
        if (!byte)
            return Read::Error;
        bytes += static_cast<char>(*byte);
    }
    // The check was sent high byte first, so running it through the register as well leaves 0 when
    // all is intact. The caller's header is not touched before this point.
    if (crc16(bytes) != 0)
        return Read::Error;
    wideCheck_ = false;

    // CR and LF follow; a missing LF is not worth a second's more wait.
    if (const int end = next(kLineEndWait); (end & 0x7F) == '\r')
        (void)next(kLineEndWait);
    header.type = static_cast<Frame>(bytes[0]);
    for (std::size_t i = 0; i < header.bytes.size(); ++i)
        header.bytes[i] = static_cast<std::uint8_t>(bytes[i + 1]);
    return Read::Header;
}

Read FrameReader::readBinaryHeader(Header& header, int seconds, bool wide)
{
    std::string bytes;
    // The type, P0 to P3, and the check.
    const std::size_t length = wide ? 9 : 7;
    while (bytes.size() < length) {
        const int byte = unescaped(seconds);
        if (byte < 0)
            return asRead(byte);
        // An end mark has no place inside a header, so the frame is damaged.
        if (byte >= kEndBase)
            return Read::Error;
        bytes += static_cast<char>(byte);
    }
    // The wide check leaves a fixed non-zero rest instead of 0, because it is sent inverted.
    if (wide ? crc32(bytes) != kCrc32Residue : crc16(bytes) != 0)
        return Read::Error;
    wideCheck_ = wide;
    header.type = static_cast<Frame>(bytes[0]);
    for (std::size_t i = 0; i < header.bytes.size(); ++i)
        header.bytes[i] = static_cast<std::uint8_t>(bytes[i + 1]);
    return Read::Header;
}

Read FrameReader::readSubpacket(std::string& data, std::size_t limit, FrameEnd& end, int seconds)
{
    data.clear();
    for (;;) {
        // Plain bytes are taken as a run; only the others go through the escapes one by one.
        const std::size_t start = used_;
        while (used_ < taken_.size() && !kNotPlain[static_cast<std::uint8_t>(taken_[used_])])
            ++used_;
        if (used_ != start) {
            // Data may fill the limit exactly; one byte more is an error, tested before it is
            // added.
            if (data.size() + (used_ - start) > limit)
                return Read::Error;
            data.append(taken_, start, used_ - start);
            // The run did not pass through next(), so the count of cancel bytes has to be broken
            // here. Otherwise scattered ones could add up to a cancel.
            cans_ = 0;
        }
        if (used_ == taken_.size() && !fill(seconds))
            return Read::TimeOut;
        // After a refill the next byte may be plain again, and then it goes back to the fast path.
        if (!kNotPlain[static_cast<std::uint8_t>(taken_[used_])])
            continue;
        const int byte = unescaped(seconds);
        if (byte < 0)
            return asRead(byte);
        if (byte < kEndBase) {
            if (data.size() >= limit)
                return Read::Error;
            data += static_cast<char>(byte);
            continue;
        }
        // The mark is handed out before the check is read, so it means something to the caller
        // only if the result is Read::Header.
        end = static_cast<FrameEnd>(byte - kEndBase);
        return readCheck(data, static_cast<char>(end), seconds);
    }
}

Read FrameReader::readCheck(std::string_view data, char end, int seconds)
{
    // The mark comes first because the sender's check includes it. With it the length is 3 for the
    // short check and 5 for the wide one.
    std::string check(1, end);
    const std::size_t length = wideCheck_ ? 5 : 3;
    while (check.size() < length) {
        const int byte = unescaped(seconds);
        if (byte < 0)
            return asRead(byte);
        if (byte >= kEndBase)
            return Read::Error;
        check += static_cast<char>(byte);
    }
    const bool good = wideCheck_ ? crc32(check, crc32(data)) == kCrc32Residue : crc16(check, crc16(data)) == 0;
    return good ? Read::Header : Read::Error;
}

}  // namespace modemwire
