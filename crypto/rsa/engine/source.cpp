/*
 * Reads a file as a window between position_ and end_, with an explicit offset for each read. peek
 * and copyTo leave the window alone, while take and takeHead move its start. enterPacket also
 * pulls in its end, so the bytes after that packet are out of reach from then on.
 */
#include "crypto/rsa/engine/source.h"

#include "crypto/rsa/engine/primitives.h"

#include <algorithm>

namespace rsa {
namespace {

constexpr std::uint64_t kCopyBufferSize = 64 * 1024;

struct ArchiveFormat {
    std::string_view name;
    std::string_view signature;  ///< '?' stands for any byte
};

// This is the length of the two longest entries. A longer one in the table needs it raised, or it
// would find too few bytes to match.
constexpr std::size_t kLongestArchiveSignature = 7;
// The backslash between two question marks keeps them from forming a trigraph with the dash.
constexpr ArchiveFormat kArchiveFormats[] = {
    {"PKZIP", "PK\x03\x04"},    {"Zoo", "ZOO "},       {"GIF", "GIF8"},
    {"Arj", "\xEA\x60"},        {"Hpack", "HPAK"},     {"gzip", "\x1F\x8B"},
    {"compressed", "\x1F\x9D"}, {"PAK", "\x1A\x0B"},   {"Hyper", "\x1AHP%"},
    {"LHarc", "?\?-lz?-"},      {"LHarc", "?\?-lh?-"},
};

}  // namespace

Source::Source(platform::File file, std::string_view path, std::uint64_t size)
    : file_(std::move(file)), path_(path), end_(size)
{}

std::optional<Source> Source::open(std::string_view path)
{
    auto file = platform::File::open(path);
    const auto size = file ? file->size() : std::nullopt;
    if (!size)
        return std::nullopt;
    return Source(std::move(*file), path, *size);
}

std::string Source::peek(std::size_t count) const
{
    std::string bytes(std::min(count, remaining()), '\0');
    // A failed read looks like the end of the file here: the result is empty.
    bytes.resize(file_.readAt(position_, bytes).value_or(0));
    return bytes;
}

std::optional<std::string> Source::take(std::size_t count)
{
    std::string bytes = peek(count);
    if (bytes.size() != count)
        return std::nullopt;
    position_ += count;
    return bytes;
}

bool Source::copyTo(const Sink& sink) const
{
    // With 200,000 bytes left, the sink gets three pieces of 65,536 and one of 3,392. With none
    // left, the buffer is empty, the loop doesn't start and the result is true.
    Secret buffer(std::min(remaining(), kCopyBufferSize));
    for (std::uint64_t offset = position_; offset < end_; offset += buffer.size()) {
        const std::size_t count = std::min(buffer.size(), end_ - offset);
        if (file_.readAt(offset, {buffer.data(), count}) != count)
            return false;
        sink(buffer.view().substr(0, count));
    }
    return true;
}

bool Source::enterPacket()
{
    const auto length = takeHead();
    if (length)
        end_ = position_ + *length;
    return length.has_value();
}

std::optional<std::string> Source::takePacket(std::size_t longestBody)
{
    const auto length = takeHead();
    return length && *length <= longestBody ? take(*length) : std::nullopt;
}

std::optional<std::uint64_t> Source::takeHead()
{
    const std::string bytes = peek(kLongestPacketHead);
    FieldReader fields(bytes);
    const PacketHead head = readPacketHead(fields);
    // Up to five bytes are looked at, but only those of the head are passed: a two-byte head
    // leaves three in rest, so the position moves by 5 - 3 = 2.
    position_ += bytes.size() - fields.rest().size();

    const std::uint64_t length = head.length ? *head.length : remaining();
    if (!fields.ok() || length > remaining())
        return std::nullopt;
    return length;
}

std::optional<std::string_view> archiveFormatOf(const Source& source)
{
    const std::string start = source.peek(kLongestArchiveSignature);
    for (const auto& [name, signature] : kArchiveFormats) {
        // A file shorter than the signature doesn't match, since the ranges differ in length.
        if (std::ranges::equal(signature, std::string_view(start).substr(0, signature.size()),
                               [](char wanted, char byte) { return wanted == '?' || wanted == byte; }))
            return name;
    }
    return std::nullopt;
}

std::optional<std::string> md5File(std::string_view path)
{
    Md5 md5;
    const auto source = Source::open(path);
    if (!source || !source->copyTo([&md5](std::string_view bytes) { md5.update(bytes); }))
        return std::nullopt;
    return std::string(md5.finish());
}

}  // namespace rsa
