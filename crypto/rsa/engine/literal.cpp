#include "crypto/rsa/engine/literal.h"

#include "crypto/rsa/engine/exit_code.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace rsa {
namespace {

constexpr std::size_t kLongestName = 255;
constexpr std::size_t kAsciiSize = 128;

using CharacterTable = std::array<char, 256>;

CharacterTable makeLocalCharacters()
{
    CharacterTable table{};
    std::iota(table.begin(), table.end(), 0);
    const iconv_t converter = iconv_open("CP850", "ISO-8859-1");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return table;

    for (char& local : std::span(table).subspan(kAsciiSize)) {
        char internal = std::exchange(local, '?');
        char* from = &internal;
        char* to = &local;
        std::size_t fromSize = 1;
        std::size_t toSize = 1;
        iconv(converter, &from, &fromSize, &to, &toSize);
    }
    iconv_close(converter);
    return table;
}

std::string localText(std::string_view text)
{
    static const CharacterTable kLocalCharacters = makeLocalCharacters();
    std::string local;
    for (const unsigned char character : text) {
        if (character == '\n')
            local += "\r\n";
        else if (character != '\r')
            local += kLocalCharacters[character];
    }
    return local;
}

}  // namespace

std::string literalHeadFor(const Source& file, Protocol& protocol)
{
    if (looksLikeMessage(file.peek(1))) {
        protocol.write("\n\aInput file '%s' looks like it may have been created by this program. ", file.path());
        protocol.ask("\nIs it safe to assume that it was created by this program (y/N)? ");
        return {};
    }

    std::string name = lowerLatin(file.path()).substr(0, kLongestName);
    std::ranges::replace(name, '\\', '/');
    const std::string fields =
        static_cast<char>(LiteralMode::Binary) + bigEndian(name.size(), 1) + name + bigEndian(0, kTimeSize);
    const std::uint64_t length = fields.size() + file.remaining();
    if (length > kLongestPacketBody) {
        protocol.write("\n\aUnable to append to literal plaintext file");
        throw EngineExit{EngineExitCode::FileError};
    }
    return packetHead(PacketType::Literal, length) + fields;
}

std::optional<LiteralHead> enterLiteral(Source& source)
{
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
    if (mode != LiteralMode::Text)
        return data.copyTo(output);
    return data.copyTo([&output](std::string_view text) { output(localText(text)); });
}

}  // namespace rsa
