/*
 * Builds small Windows programs in memory and checks which version text versionOf reads from them.
 * The helpers nest: put writes the numbers, block wraps a key, a value and children, table and
 * versionInfo assemble a version resource from such blocks, and windowsFile sets it behind the
 * headers, section table and resource tree of an image. versionOfBytes saves the bytes to a
 * temporary folder and reads them back through platform::File, so a case runs the whole path from
 * file headers to text.
 */
#include "platform/os/file.h"
#include "tests/support/folders.h"
#include "tools/buildlist/version_note.h"

#include <gmock/gmock.h>

namespace buildlist {
namespace {

using namespace std::string_literals;

// Writes the lowest byte first and fills with zeros up to a field that ends beyond the string, so
// an offset of bytes.size() appends. The size may be at most 4, since a further shift would exceed
// the 32-bit value.
void put(std::string& bytes, std::size_t offset, std::uint32_t value, std::size_t size)
{
    if (bytes.size() < offset + size)
        bytes.resize(offset + size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

// Rounds the length up to a multiple of 4: 42 becomes 44, and 44 stays.
void pad(std::string& bytes)
{
    bytes.resize((bytes.size() + 3) / 4 * 4, '\0');
}

/// UTF-16, little-endian, with the closing zero.
std::string wide(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t unit : text)
        put(bytes, bytes.size(), unit, 2);
    return bytes + "\0\0"s;
}

/// A block of the version resource: its length, the length of its value, its type, its key, its value and children.
std::string block(std::u16string_view key, std::string_view value, const std::vector<std::string>& children = {},
                  bool isText = false)
{
    std::string bytes(6, '\0');
    bytes += wide(key);
    pad(bytes);
    bytes += value;
    for (const std::string& child : children) {
        pad(bytes);
        bytes += child;
    }
    // The total is known only now, so the header was reserved as six zeros. Padding that a parent
    // adds after this block is not counted.
    put(bytes, 0, bytes.size(), 2);
    // A text counts UTF-16 units with the closing zero, so "5.1" takes 8 bytes and counts as 4;
    // another value counts its bytes.
    put(bytes, 2, isText ? value.size() / 2 : value.size(), 2);
    put(bytes, 4, isText, 2);
    return bytes;
}

std::string text(std::u16string_view key, std::u16string_view value)
{
    return block(key, wide(value), {}, true);
}

std::string translation(std::initializer_list<std::uint32_t> entries)
{
    std::string bytes;
    for (const std::uint32_t entry : entries)
        put(bytes, bytes.size(), entry, 4);
    return bytes;
}

// Without translations the VarFileInfo block is left out, while an empty string still gives a
// Translation block with an empty value.
std::string versionInfo(std::optional<std::string> translations, std::vector<std::string> tables)
{
    std::string fixed;
    put(fixed, 0, 0xFEEF04BD, 4);
    fixed.resize(52, '\0');
    std::vector<std::string> children{block(u"StringFileInfo", "", tables, true)};
    if (translations)
        children.push_back(block(u"VarFileInfo", "", {block(u"Translation", *translations)}, true));
    return block(u"VS_VERSION_INFO", fixed, children);
}

// CompanyName stands first so that the search for FileVersion has to step over a sibling. That
// block is 42 bytes long, 32 up to its value and 10 of value, so the step works only when rounded
// up to 44.
std::string table(std::u16string_view key, std::u16string_view version)
{
    return block(key, "", {text(u"CompanyName", u"Банк"), text(u"FileVersion", version)}, true);
}

struct Image {
    std::string resource;
    bool is64 = false;
    // A count of 2 ends the table just before the resource entry, whose index is 2.
    std::uint32_t directoryCount = 16;
};

/// A program with one section that holds the resources: an icon, and the version under the name 1.
std::string windowsFile(const Image& image)
{
    constexpr std::uint32_t kPe = 0x80, kOptional = kPe + 24, kRaw = 0x400, kAddress = 0x2000, kSubdirectory = 1U << 31;
    const std::uint32_t optionalSize = (image.is64 ? 112 : 96) + 8 * image.directoryCount;

    std::string resources;
    const auto directory = [&](std::uint32_t at,
                               std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> entries) {
        put(resources, at + 14, static_cast<std::uint32_t>(entries.size()), 2);
        at += 16;
        for (const auto& [id, target] : entries) {
            put(resources, at, id, 4);
            put(resources, at + 4, target, 4);
            at += 8;
        }
    };
    // Type 3 comes first and leads straight to data, so taking the first type instead of looking
    // for 16 would fail. Each directory takes 16 bytes and 8 more per entry, which puts them at 0,
    // 0x20 and 0x38 and their end at 0x50.
    directory(0, {{3, 0x50}, {16, kSubdirectory | 0x20}});
    directory(0x20, {{1, kSubdirectory | 0x38}});
    directory(0x38, {{0x419, 0x50}});
    // The directories hold offsets within the resources, but this is an address in the loaded
    // image: 0x2060, found at 0x460 in the file.
    put(resources, 0x50, kAddress + 0x60, 4);
    put(resources, 0x54, static_cast<std::uint32_t>(image.resource.size()), 4);
    resources.resize(0x60, '\0');
    resources += image.resource;

    std::string bytes = "MZ";
    put(bytes, 0x3C, kPe, 4);
    bytes.resize(kPe, '\0');
    bytes += "PE\0\0"s;
    put(bytes, kPe + 4, 0x14C, 2);
    put(bytes, kPe + 6, 1, 2);
    put(bytes, kPe + 20, optionalSize, 2);
    put(bytes, kOptional, image.is64 ? 0x20B : 0x10B, 2);
    const std::uint32_t directories = kOptional + (image.is64 ? 108 : 92);
    put(bytes, directories, image.directoryCount, 4);
    if (image.directoryCount > 2) {
        put(bytes, directories + 4 + 16, kAddress, 4);
        put(bytes, directories + 4 + 20, static_cast<std::uint32_t>(resources.size()), 4);
    }
    const std::uint32_t section = kOptional + optionalSize;
    bytes.resize(section, '\0');
    bytes += ".rsrc\0\0\0"s;
    put(bytes, section + 8, static_cast<std::uint32_t>(resources.size()), 4);
    put(bytes, section + 12, kAddress, 4);
    put(bytes, section + 16, static_cast<std::uint32_t>(resources.size()), 4);
    put(bytes, section + 20, kRaw, 4);
    bytes.resize(kRaw, '\0');
    return bytes + resources;
}

std::string versionOfBytes(const std::string& bytes)
{
    // Declared before the file, so the folder is destroyed after it.
    const test::TempFolder folder;
    const auto file = platform::File::open(folder.write("file.dll", bytes));
    return file ? versionOf(*file) : "cannot open";
}

TEST(VersionResource, TakesTheFileVersionOfTheFirstTranslation)
{
    // Stored as the bytes 19 04 E3 04: language 0x0419, then code page 0x04E3, which name the
    // table "041904E3".
    const std::string russian = translation({0x04E30419});
    const auto info = [&](std::u16string_view key, std::u16string_view version) {
        return versionInfo(russian, {table(key, version)});
    };
    const struct {
        Image image;
        std::string version;
        const char* what;
    } cases[] = {
        {{info(u"041904E3", u"5, 0, 0, 12")}, "5, 0, 0, 12", "a 32-bit program"},
        {{info(u"041904E3", u"5.1"), true}, "5.1", "a 64-bit program"},
        {{info(u"041904e3", u"5.1")}, "5.1", "another case"},
        {{info(u"041904E3", u"5.1 бета")}, "5.1 бета", "Cyrillic letters"},
        {{versionInfo(translation({0x04B00409, 0x04E30419}),
                      {table(u"041904E3", u"russian"), table(u"040904B0", u"english")})},
         "english",
         "two translations"},
        {{info(u"040904B0", u"5.1")}, "", "no table for the translation"},
        {{versionInfo(translation({}), {table(u"041904E3", u"5.1")})}, "", "no translation"},
        {{versionInfo("\x19\x04"s, {table(u"041904E3", u"5.1")})}, "", "half a translation"},
        {{versionInfo(std::nullopt, {table(u"041904E3", u"5.1")})}, "", "no VarFileInfo"},
        {{info(u"041904E3", u"5.1"), false, 2}, "", "no resources"},
        {{"\xFF\xFF"s + info(u"041904E3", u"5.1").substr(2)}, "", "a block longer than the resource"},
    };
    for (const auto& [image, version, what] : cases)
        EXPECT_EQ(versionOfBytes(windowsFile(image)), version) << what;

    // The cuts leave the "MZ" alone, end within the header at 0x80, keep only the first resource
    // directory, and drop the last byte of the version resource.
    const std::string whole = windowsFile({info(u"041904E3", u"5.1")});
    for (const std::size_t cut : {std::size_t{2}, std::size_t{0x90}, std::size_t{0x420}, whole.size() - 1})
        EXPECT_EQ(versionOfBytes(whole.substr(0, cut)), "") << cut;
}

}  // namespace
}  // namespace buildlist
