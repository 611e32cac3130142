/*
 * Finds the version text of a Windows image by reading its structures straight from the file.
 * Image checks the headers, keeps the section table to turn addresses into file offsets, and walks
 * the resource tree to the version resource. blockAt then parses that resource one block at a
 * time, and find follows keys down through nested blocks. A failed step yields nullopt, which
 * passes through the later ones and ends as an empty string in resourceVersionOf.
 */
#include "tools/buildlist/version_resource.h"

#include "platform/os/byte_order.h"
#include "platform/os/file.h"
#include "platform/os/format_text.h"
#include "tools/buildlist/reading.h"

#include <optional>
#include <string_view>

namespace buildlist {
namespace {

constexpr std::uint32_t kVersionResource = 16;
constexpr std::uint32_t kResourceDirectory = 2;
// Set in an entry that leads to another directory, clear in one that leads to data; the other bits
// are the offset.
constexpr std::uint32_t kSubdirectory = 0x80000000;
// Far above what a real version resource or resource tree needs, and a bound for a damaged file.
constexpr std::uint32_t kLargestResource = 1 << 16;
constexpr int kDeepestDirectory = 3;

// Gives 0 for a field that is not wholly inside the bytes, so callers for whom 0 would be a valid
// answer have to check the length themselves. Testing the offset first keeps the subtraction from
// wrapping.
std::uint32_t number(std::string_view bytes, std::size_t offset, std::size_t size)
{
    if (offset > bytes.size() || bytes.size() - offset < size)
        return 0;
    return platform::getLittleEndian(bytes, offset, size);
}

/// The sections of the image, to find the file bytes of an address.
class Image {
public:
    static std::optional<Image> open(const platform::File& file)
    {
        constexpr std::size_t kDosHeader = 0x40, kNewHeaderOffset = 0x3C, kCoffHeader = 24, kSectionHeader = 40;
        const auto dos = readBytes(file, 0, kDosHeader);
        if (!dos || !dos->starts_with("MZ"))
            return std::nullopt;
        const std::uint32_t peHeader = number(*dos, kNewHeaderOffset, 4);
        const auto coff = readBytes(file, peHeader, kCoffHeader);
        if (!coff || !coff->starts_with(std::string_view("PE\0\0", 4)))
            return std::nullopt;
        const std::uint32_t sectionCount = number(*coff, 6, 2);
        const std::uint32_t optionalSize = number(*coff, 20, 2);
        const auto optional = readBytes(file, peHeader + kCoffHeader, optionalSize);
        // The section table follows the optional header, whose length varies, so it is located by
        // the stored size.
        const auto sections = readBytes(file, peHeader + kCoffHeader + optionalSize, sectionCount * kSectionHeader);
        if (!optional || !sections)
            return std::nullopt;

        constexpr std::uint32_t kImage32 = 0x10B, kImage64 = 0x20B;
        const std::uint32_t kind = number(*optional, 0, 2);
        if (kind != kImage32 && kind != kImage64)
            return std::nullopt;
        // Position of the directory count, with 8-byte entries after it. The resource entry is
        // thus at 92 + 4 + 16 = 112 in a 32-bit image and at 128 in a 64-bit one.
        const std::size_t directories = kind == kImage32 ? 92 : 108;
        if (number(*optional, directories, 4) <= kResourceDirectory)
            return std::nullopt;
        const std::size_t resources = directories + 4 + 8 * kResourceDirectory;
        return Image(file, number(*optional, resources, 4), std::move(*sections));
    }

    /// Bytes at an address of the loaded image.
    [[nodiscard]] std::optional<std::string> read(std::uint32_t address, std::uint32_t size) const
    {
        if (size > kLargestResource)
            return std::nullopt;
        for (std::size_t at = 0; at + 40 <= sections_.size(); at += 40) {
            const std::uint32_t start = number(sections_, at + 12, 4);
            // The size in memory and the size in the file may differ, and an address within the
            // larger one counts as inside.
            const std::uint32_t length = std::max(number(sections_, at + 8, 4), number(sections_, at + 16, 4));
            // Comparing the distance from the start avoids an overflow of start + length. With a
            // section at 0x2000 stored at 0x400, address 0x2060 gives file offset 0x460; the sum
            // is made in 64 bits so that it cannot wrap.
            if (address >= start && address - start < length)
                return readBytes(file_, std::uint64_t{number(sections_, at + 20, 4)} + (address - start), size);
        }
        return std::nullopt;
    }

    /// The version resource, the first one of the first name and language; nothing without one.
    [[nodiscard]] std::optional<std::string> versionResource() const
    {
        if (resources_ == 0)
            return std::nullopt;
        // Type, name and language; the first of each but the type.
        std::optional<std::uint32_t> entry = kSubdirectory;
        // The start value is the directory at offset 0. Entries of 0x80000020, 0x80000038 and
        // 0x50, for example, lead through directories at 0x20 and 0x38 to a data entry at 0x50.
        // Data reached too early ends the search.
        for (int depth = 0; depth < kDeepestDirectory; ++depth) {
            if (!entry || (*entry & kSubdirectory) == 0)
                return std::nullopt;
            entry = childOf(*entry & ~kSubdirectory, depth == 0 ? std::optional(kVersionResource) : std::nullopt);
        }
        // After the last level the entry has to be data. Its offset counts from the start of the
        // resources, but the address stored there is one of the image and goes to read unchanged.
        const auto data = !entry || *entry & kSubdirectory ? std::nullopt : read(resources_ + *entry, 8);
        return data ? read(number(*data, 0, 4), number(*data, 4, 4)) : std::nullopt;
    }

private:
    Image(const platform::File& file, std::uint32_t resources, std::string sections)
        : file_(file), resources_(resources), sections_(std::move(sections))
    {}

    /// The entry of the directory with that number, or its first entry.
    [[nodiscard]] std::optional<std::uint32_t> childOf(std::uint32_t directory,
                                                       std::optional<std::uint32_t> wanted) const
    {
        constexpr std::uint32_t kHeader = 16, kEntry = 8;
        const auto header = read(resources_ + directory, kHeader);
        if (!header)
            return std::nullopt;
        // Entries with a name are counted apart from those with a number, and both kinds stand in
        // one list. More than 8192 entries exceed kLargestResource, so read refuses them.
        const std::uint32_t count = number(*header, 12, 2) + number(*header, 14, 2);
        const auto entries = read(resources_ + directory + kHeader, count * kEntry);
        for (std::uint32_t i = 0; entries && i < count; ++i) {
            if (!wanted || number(*entries, i * kEntry, 4) == *wanted)
                return number(*entries, i * kEntry + 4, 4);
        }
        return std::nullopt;
    }

    // Held by reference, so the file has to outlive the image.
    const platform::File& file_;
    std::uint32_t resources_;
    std::string sections_;
};

/// One block of the version resource: a key, a value, and blocks within it, each starting at a multiple of 4.
struct Block {
    std::u16string key;
    // Value and children are views into the bytes given to blockAt, which have to outlive the
    // block.
    std::string_view value;
    std::string_view children;
    bool isText = false;
};

std::size_t aligned(std::size_t offset)
{
    return (offset + 3) / 4 * 4;
}

// Parses the block at the start of the bytes, which may run on into its siblings. A length below
// the header size is refused, which also guarantees that childOf moves forward with each step.
std::optional<Block> blockAt(std::string_view bytes)
{
    constexpr std::size_t kHeader = 6;
    const std::size_t length = number(bytes, 0, 2);
    if (length < kHeader || length > bytes.size())
        return std::nullopt;
    bytes = bytes.substr(0, length);
    Block block{.isText = number(bytes, 4, 2) == 1};
    std::size_t at = kHeader;
    for (; at + 2 <= bytes.size() && number(bytes, at, 2) != 0; at += 2)
        block.key += static_cast<char16_t>(number(bytes, at, 2));
    // Skips the closing zero and the padding: the 11 letters of "FileVersion" end at 28, so the
    // value starts at 32. A key without a closing zero ends up beyond the block and is refused
    // below.
    at = aligned(at + 2);
    std::size_t valueSize = number(bytes, 2, 2) * (block.isText ? 2 : 1);
    if (at > bytes.size())
        return std::nullopt;
    // Some resource compilers count a text's bytes rather than its characters.
    if (block.isText)
        valueSize = std::min(valueSize, bytes.size() - at);
    if (valueSize > bytes.size() - at)
        return std::nullopt;
    block.value = bytes.substr(at, valueSize);
    // The last value may lack its padding, so the rounded offset is held to the end of the block.
    block.children = bytes.substr(std::min(aligned(at + valueSize), bytes.size()));
    return block;
}

// Folds only the letters a to z, so "041904e3" equals "041904E3" while other characters have to
// match exactly.
bool sameKey(std::u16string_view key, std::string_view wanted)
{
    if (key.size() != wanted.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto fold = [](char32_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
        if (fold(key[i]) != fold(static_cast<unsigned char>(wanted[i])))
            return false;
    }
    return true;
}

/// The child block whose key is `key` without regard to case, as a query of the resource finds it.
std::optional<Block> childOf(const Block& parent, std::string_view key)
{
    for (std::string_view rest = parent.children; !rest.empty();) {
        const auto child = blockAt(rest);
        // The position of the next sibling depends on this block's length, so a damaged one ends
        // the search.
        if (!child)
            return std::nullopt;
        if (sameKey(child->key, key))
            return child;
        rest.remove_prefix(std::min(aligned(number(rest, 0, 2)), rest.size()));
    }
    return std::nullopt;
}

std::optional<Block> find(std::optional<Block> block, std::initializer_list<std::string_view> path)
{
    for (const std::string_view key : path) {
        if (!block)
            break;
        block = childOf(*block, key);
    }
    return block;
}

std::string textOf(std::string_view utf16)
{
    std::string text;
    for (std::size_t at = 0; at + 2 <= utf16.size(); at += 2) {
        // Each half of a surrogate pair becomes a question mark, so a character beyond the first
        // plane shows as two.
        const char32_t unit = number(utf16, at, 2);
        if (unit == 0)
            break;
        appendUtf8(text, unit >= 0xD800 && unit < 0xE000 ? U'?' : unit);
    }
    return text;
}

}  // namespace

std::string resourceVersionOf(const platform::File& file)
{
    const auto image = Image::open(file);
    const auto resource = image ? image->versionResource() : std::nullopt;
    // The blocks found from here on point into resource, which therefore stays a local until the
    // text is copied out. The key of the root is not compared.
    const auto root = resource ? blockAt(*resource) : std::nullopt;
    const auto translation = find(root, {"VarFileInfo", "Translation"});
    if (!translation || translation->value.size() < 4)
        return {};
    // The bytes 19 04 E3 04 give "041904E3". Only this table is searched, even when the resource
    // has others.
    const std::string table =
        formatText("%04X%04X", number(translation->value, 0, 2), number(translation->value, 2, 2));
    const auto version = find(root, {"StringFileInfo", table, "FileVersion"});
    return version ? textOf(version->value) : std::string();
}

}  // namespace buildlist
