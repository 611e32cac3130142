/*
 * Wraps files in literal packets and opens such packets again, converting text between code page
 * 850 and ISO 8859-1 on the way. For writing, makeLiteral builds head and data, while
 * literalHeadFor gives just a head to put before unconverted bytes. For reading, enterLiteral has
 * to come first, since it leaves the source at the data that copyLiteralData then writes out.
 */
#include "crypto/rsa/engine/literal.h"

#include "crypto/rsa/engine/exit_code.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace rsa {
namespace {

// The length of the name travels in one byte.
constexpr std::size_t kLongestName = 255;
constexpr std::size_t kAsciiSize = 128;

using CharacterTable = std::array<char, 256>;

constexpr const char* kLocalCharacterSet = "CP850";
constexpr const char* kInternalCharacterSet = "ISO-8859-1";

CharacterTable makeTable(const char* fromSet, const char* toSet)
{
    CharacterTable table{};
    // Every byte starts out as itself, which is what remains for ASCII, and for the whole table
    // when no converter can be opened.
    std::iota(table.begin(), table.end(), 0);
    const iconv_t converter = iconv_open(toSet, fromSet);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return table;

    for (char& converted : std::span(table).subspan(kAsciiSize)) {
        // The question mark is put in place first, so it stays when iconv cannot convert the
        // character. The original needs its own variable because its slot is now the output.
        char original = std::exchange(converted, '?');
        char* from = &original;
        char* to = &converted;
        std::size_t fromSize = 1;
        std::size_t toSize = 1;
        iconv(converter, &from, &fromSize, &to, &toSize);
    }
    iconv_close(converter);
    return table;
}

/// Lines end with CR LF in both directions.
bool copyText(const Source& data, const CharacterTable& table, const Sink& output)
{
    return data.copyTo([&](std::string_view text) {
        std::string converted;
        // Dropping CR and expanding LF turns both "a\nb" and "a\r\nb" into "a\r\nb". No character
        // depends on its neighbour, so a line end split between two pieces comes out right. The
        // unsigned type keeps bytes above 127 from becoming negative indexes.
        for (const unsigned char character : text) {
            if (character == '\n')
                converted += "\r\n";
            else if (character != '\r')
                converted += table[character];
        }
        output(converted);
    });
}

std::string literalHead(const Source& file, LiteralMode mode, std::uint64_t dataSize, Protocol& protocol)
{
    std::string name = lowerLatin(file.path()).substr(0, kLongestName);
    std::ranges::replace(name, '\\', '/');
    const std::string fields = static_cast<char>(mode) + bigEndian(name.size(), 1) + name + bigEndian(0, kTimeSize);
    const std::uint64_t length = fields.size() + dataSize;
    if (length > kLongestPacketBody) {
        protocol.write("\n\aUnable to append to literal plaintext file");
        throw EngineExit{EngineExitCode::FileError};
    }
    // Text gets a four-byte length even when it is short; for the other modes this is a minimum
    // that packetHead widens as needed.
    const LengthField field = mode == LiteralMode::Text ? LengthField::FourBytes : LengthField::OneByte;
    return packetHead(PacketType::Literal, length, field) + fields;
}

}  // namespace

std::string literalHeadFor(const Source& file, Protocol& protocol)
{
    // One byte is enough, because the packet type sits in the first. A file that starts with "A",
    // 0x41, lacks the packet mark and gets a head.
    if (!looksLikeMessage(file.peek(1)))
        return literalHead(file, LiteralMode::Binary, file.remaining(), protocol);
    protocol.write("\n\aInput file '%s' looks like it may have been created by this program. ", file.path());
    protocol.ask("\nIs it safe to assume that it was created by this program (y/N)? ");
    return {};
}

bool makeLiteral(const Source& file, LiteralMode mode, const Sink& output, Protocol& protocol)
{
    static const CharacterTable kToInternal = makeTable(kLocalCharacterSet, kInternalCharacterSet);
    const auto copy = [&](const Sink& sink) {
        return mode == LiteralMode::Text ? copyText(file, kToInternal, sink) : file.copyTo(sink);
    };

    std::uint64_t size = 0;
    // The head states the length, so the data is copied twice, first just to count it. Both passes
    // must convert alike: the text "a\n" counts as 3 bytes. If the second pass fails, the head has
    // already been written.
    if (copy([&size](std::string_view bytes) { size += bytes.size(); })) {
        output(literalHead(file, mode, size, protocol));
        if (copy(output))
            return true;
    }
    return protocol.fail("\n\aCan't open input plaintext file '%s'\n", file.path());
}

std::optional<LiteralHead> enterLiteral(Source& source)
{
    // Each step is tried only when the one before it succeeded, so a packet cut short at any field
    // ends in the same empty result.
    const auto modeAndNameSize = source.enterPacket() ? source.take(2) : std::nullopt;
    auto name = modeAndNameSize ? source.take(byteAt(*modeAndNameSize, 1)) : std::nullopt;
    if (!name || !source.take(kTimeSize))
        return std::nullopt;
    return LiteralHead{LiteralMode{modeAndNameSize->front()}, std::move(*name)};
}

bool isKnown(LiteralMode mode)
{
    return mode == LiteralMode::Binary || mode == LiteralMode::Text || mode == LiteralMode::Local;
}

bool copyLiteralData(const Source& data, LiteralMode mode, const Sink& output)
{
    static const CharacterTable kToLocal = makeTable(kInternalCharacterSet, kLocalCharacterSet);
    // A mode that isKnown would reject is copied unchanged, like binary.
    return mode == LiteralMode::Text ? copyText(data, kToLocal, output) : data.copyTo(output);
}

}  // namespace rsa
