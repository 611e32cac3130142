/*
 * Turns bytes into uuencoded text entries and back. Encoding gathers lines of 45 bytes and writes
 * them in large blocks, closing with a zero line and "end". Decoding first searches the input for
 * the wanted "begin" line, then reads on from there, so the device's position is the state that
 * both steps share. A failure can leave part of an entry in the output, so callers must go by the
 * result.
 */
#include "kernel/data/io/uuencode.h"

#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/text/line_param.h"
#include "kernel/data/text/text.h"
#include "platform/os/file_system.h"

namespace core {
namespace {

constexpr std::size_t kBytesPerLine = 45;
constexpr std::size_t kBytesPerGroup = 3;
constexpr std::size_t kDigitsPerGroup = 4;
constexpr unsigned kDigitBits = 6;
constexpr unsigned kDigitMask = 0x3F;

/// Lines are gathered up to this size, so that a large attachment does not cost one write for every 45 bytes.
constexpr std::size_t kWriteSize = 32 * 1024;

// The mask lets callers pass a group that is merely shifted. Zero becomes a backquote: 3 gives
// "#", 64 gives a backquote again.
char toDigit(std::size_t value)
{
    value &= kDigitMask;
    return value == 0 ? '`' : static_cast<char>(' ' + value);
}

/// Mailers strip the blanks at the end of a line, and a blank is a zero.
unsigned digitAt(std::string_view line, std::size_t index)
{
    // A backquote is 96, and 96 - 32 = 64 is masked to 0, so it reads the same as a blank.
    return index < line.size() ? (static_cast<unsigned char>(line[index]) - unsigned{' '}) & kDigitMask : 0;
}

// The first digit is the count of bytes, the rest are groups of four digits for three bytes. "Cat"
// is 0x436174, so the line is "#0V%T". No bytes at all give the zero line that closes an entry.
std::string encodeLine(std::string_view bytes)
{
    std::string line(1, toDigit(bytes.size()));
    for (std::size_t start = 0; start < bytes.size(); start += kBytesPerGroup) {
        unsigned group = 0;
        // An incomplete last group is filled up with zeros; the count tells the decoder to drop
        // them.
        for (std::size_t i = start; i < start + kBytesPerGroup; ++i)
            group = group << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0);
        // `left` runs from 3 to 0, so the shifts are 18, 12, 6 and 0 and the highest digit comes
        // first.
        for (std::size_t left = kDigitsPerGroup; left-- > 0;)
            line += toDigit(group >> left * kDigitBits);
    }
    return line + '\n';
}

// The count rules, not the length of the line: missing digits read as zero, and surplus characters
// are ignored.
std::string decodeLine(std::string_view line)
{
    const std::size_t count = digitAt(line, 0);
    std::string bytes;
    for (std::size_t start = 1; bytes.size() < count; start += kDigitsPerGroup) {
        unsigned group = 0;
        for (std::size_t i = start; i < start + kDigitsPerGroup; ++i)
            group = group << kDigitBits | digitAt(line, i);
        for (std::size_t left = kBytesPerGroup; left-- > 0;)
            bytes += static_cast<char>(group >> left * 8);
    }
    // Whole groups were decoded, so a count of 4 has produced six bytes and loses two here.
    bytes.resize(count);
    return bytes;
}

/// "begin MODE NAME". Only a wanted name with a blank in it is compared with more than one word.
bool opensEntry(std::string_view line, std::string_view wanted)
{
    constexpr std::string_view kBegin = "begin ";
    if (!line.starts_with(kBegin))
        return false;
    if (wanted.find(' ') == std::string_view::npos)
        return wanted.empty() || getLineParam(line, 2, " ") == wanted;
    // In "begin 644 a b.txt" the search starts at the mode and finds the blank at 9, which leaves
    // "a b.txt".
    const std::size_t afterMode = line.find(' ', kBegin.size());
    return afterMode != std::string_view::npos && line.substr(afterMode + 1) == wanted;
}

bool findEntry(IO_DEVICE& input, std::string_view wanted)
{
    // A line that starts with a zero byte reads as nothing, yet entries may follow it.
    for (;;) {
        const std::int64_t start = input.tell();
        const auto line = input.readLine();
        // The end of the input also gives no line, but only there has the position not moved.
        if (line ? opensEntry(*line, wanted) : input.tell() == start)
            return line.has_value();
    }
}

/// Writes the gathered bytes and forgets them.
bool drain(std::string& gathered, IO_DEVICE& output)
{
    const bool written = output.writeBlock(gathered);
    gathered.clear();
    return written;
}

}  // namespace

bool uu_encodeBytes(IO_DEVICE& output, std::string_view bytes, std::string_view entryName)
{
    // A line break in the name would end the "begin" line early, and the rest would read as data.
    std::string text = "begin 644 " + removeCRLF(entryName) + '\n';
    for (std::size_t start = 0; start < bytes.size(); start += kBytesPerLine) {
        text += encodeLine(bytes.substr(start, kBytesPerLine));
        if (text.size() >= kWriteSize && !drain(text, output))
            return false;
    }
    return output.writeBlock(text + encodeLine({}) + "end\n");
}

bool uu_encode(IO_DEVICE& output, std::string_view path, std::string_view entryName)
{
    // The file is read before anything is written, so an unreadable one leaves no half entry.
    const auto bytes = platform::readFile(path);
    return bytes && uu_encodeBytes(output, *bytes, entryName.empty() ? getFileName(path) : std::string(entryName));
}

std::int64_t uu_decode(IO_DEVICE& input, IO_DEVICE& output, std::string_view entryName)
{
    if (!findEntry(input, entryName))
        return -1;

    std::int64_t total = 0;
    std::string gathered;
    std::optional<std::string> line;
    while ((line = input.readLine()) && digitAt(*line, 0) != 0) {
        const std::string bytes = decodeLine(*line);
        total += std::ssize(bytes);
        gathered += bytes;
        if (gathered.size() >= kWriteSize && !drain(gathered, output))
            return -1;
    }
    // What was gathered is written even when the input ended early, though the result is then -1.
    // A missing `line` tells that case from the zero line, after which exactly "end" must follow.
    // Reading it leaves the input ready for a search for the next entry.
    return drain(gathered, output) && line && input.readLine() == "end" ? total : -1;
}

std::optional<std::string> uu_decodeBytes(IO_DEVICE& input, std::string_view entryName)
{
    MemoryDevice output;
    // An empty entry decodes to 0 bytes, which is a success and gives an empty string.
    return uu_decode(input, output, entryName) < 0 ? std::nullopt : std::optional(output.bytes());
}

}  // namespace core
