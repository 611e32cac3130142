#include "tools/buildlist/version_note.h"

#include "platform/os/byte_order.h"
#include "platform/os/file.h"
#include "tools/buildlist/reading.h"
#include "tools/buildlist/version_resource.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <elf.h>
#include <optional>
#include <vector>

namespace buildlist {
namespace {

constexpr std::string_view kNoteOwner{"FDO\0", 4};
constexpr std::uint32_t kPackageNote = 0xCAFE1A7E;
constexpr std::string_view kVersionMember = "version";

// Bounds for a damaged or foreign file, far above what a real one needs.
constexpr std::uint64_t kLargestTable = 1 << 20;
constexpr std::uint64_t kLargestNotes = 1 << 16;

/// Where the notes are, and how the numbers of this file are written.
class ElfLayout {
public:
    static std::optional<ElfLayout> of(const std::string& header)
    {
        if (header.size() < sizeof(Elf64_Ehdr) || !header.starts_with(ELFMAG))
            return std::nullopt;
        const char elfClass = header[EI_CLASS];
        const char encoding = header[EI_DATA];
        if ((elfClass != ELFCLASS32 && elfClass != ELFCLASS64) || (encoding != ELFDATA2LSB && encoding != ELFDATA2MSB))
            return std::nullopt;
        return ElfLayout(elfClass == ELFCLASS64, encoding == ELFDATA2MSB);
    }

    [[nodiscard]] bool is64() const { return is64_; }

    /// An unsigned number of `size` bytes at `offset`, or 0 beyond the end.
    [[nodiscard]] std::uint64_t number(std::string_view bytes, std::size_t offset, std::size_t size) const
    {
        if (offset > bytes.size() || bytes.size() - offset < size)
            return 0;
        return bigEndian_ ? platform::getBigEndian64(bytes, offset, size)
                          : platform::getLittleEndian64(bytes, offset, size);
    }

    /// A field that is 4 bytes wide in 32-bit files and 8 in 64-bit ones.
    [[nodiscard]] std::uint64_t word(std::string_view bytes, std::size_t offset32, std::size_t offset64) const
    {
        return is64_ ? number(bytes, offset64, 8) : number(bytes, offset32, 4);
    }

private:
    ElfLayout(bool is64, bool bigEndian) : is64_(is64), bigEndian_(bigEndian) {}

    bool is64_;
    bool bigEndian_;
};

struct NoteArea {
    std::uint64_t offset;
    std::uint64_t size;
    std::uint64_t alignment;
};

/// One table of the file: its headers, each `entrySize` bytes long.
std::vector<std::string> readTable(const platform::File& file, std::uint64_t offset, std::uint64_t entrySize,
                                   std::uint64_t count)
{
    std::vector<std::string> entries;
    if (entrySize == 0 || count > kLargestTable / entrySize)
        return entries;
    const auto bytes = readBytes(file, offset, entrySize * count);
    for (std::uint64_t i = 0; bytes && i < count; ++i)
        entries.push_back(bytes->substr(i * entrySize, entrySize));
    return entries;
}

/// The note sections, or for a file whose section headers were stripped, the note segments.
std::vector<NoteArea> noteAreas(const platform::File& file, const ElfLayout& elf, const std::string& header)
{
    std::vector<NoteArea> areas;
    const auto sections = readTable(file, elf.word(header, 0x20, 0x28), elf.number(header, elf.is64() ? 0x3A : 0x2E, 2),
                                    elf.number(header, elf.is64() ? 0x3C : 0x30, 2));
    for (const std::string& section : sections) {
        if (elf.number(section, 4, 4) == SHT_NOTE)
            areas.push_back({elf.word(section, 16, 24), elf.word(section, 20, 32), elf.word(section, 32, 48)});
    }
    if (!sections.empty())
        return areas;

    const auto segments = readTable(file, elf.word(header, 0x1C, 0x20), elf.number(header, elf.is64() ? 0x36 : 0x2A, 2),
                                    elf.number(header, elf.is64() ? 0x38 : 0x2C, 2));
    for (const std::string& segment : segments) {
        if (elf.number(segment, 0, 4) == PT_NOTE)
            areas.push_back({elf.word(segment, 4, 8), elf.word(segment, 16, 32), elf.word(segment, 28, 48)});
    }
    return areas;
}

/// The description of the package note among the notes of one area, whose parts each begin at the area's alignment.
std::optional<std::string> packageNote(const ElfLayout& elf, std::string_view notes, std::uint64_t alignment)
{
    const std::uint64_t padding = alignment == 8 ? 8 : 4;
    const auto padded = [&](std::uint64_t size) { return (size + padding - 1) / padding * padding; };
    constexpr std::uint64_t kHeaderSize = 12;
    for (std::uint64_t at = 0; notes.size() - at >= kHeaderSize;) {
        const std::uint64_t nameSize = elf.number(notes, at, 4);
        const std::uint64_t descriptionSize = elf.number(notes, at + 4, 4);
        const std::uint64_t type = elf.number(notes, at + 8, 4);
        const std::uint64_t name = at + kHeaderSize;
        const std::uint64_t description = padded(name + nameSize);
        if (description > notes.size() || descriptionSize > notes.size() - description)
            return std::nullopt;
        if (type == kPackageNote && notes.substr(name, nameSize) == kNoteOwner)
            return std::string(notes.substr(description, descriptionSize));
        at = std::min<std::uint64_t>(padded(description + descriptionSize), notes.size());
    }
    return std::nullopt;
}

}  // namespace

std::string jsonText(std::string_view object, std::string_view member)
{
    const auto parsed = [](QByteArray bytes) {
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
        return error.error == QJsonParseError::NoError ? json : QJsonDocument();
    };
    // Qt takes a control character inside a text as it stands, which JSON does not. Blanks between the parts mean
    // nothing, so an object that reads otherwise with them made spaces held one in a text; no other may appear.
    QByteArray bytes(object.data(), std::ssize(object));
    const QJsonDocument json = parsed(bytes);
    if (!json.isObject() || std::ranges::any_of(object, [](char c) { return c >= 0 && c < ' ' && !std::isspace(c); }))
        return {};
    if (parsed(bytes.replace('\t', ' ').replace('\r', ' ').replace('\n', ' ')) != json)
        return {};
    // Qt also takes an unknown escape for the character after it. A backslash stands only inside a text, where
    // each one either escapes the next or is escaped by the one before.
    constexpr std::string_view kEscapes = "\"\\/bfnrtu";
    for (std::size_t at = object.find('\\'); at != object.npos; at = object.find('\\', at + 2))
        if (at + 1 == object.size() || kEscapes.find(object[at + 1]) == kEscapes.npos)
            return {};
    const QJsonObject members = json.object();
    if (!std::ranges::all_of(members, [](const QJsonValue& value) { return value.isString(); }))
        return {};
    const QString text = members.value(QString::fromUtf8(member.data(), std::ssize(member))).toString();
    // A version has no use for characters beyond the first plane, so one of them counts as damage.
    if (std::ranges::any_of(text, [](QChar character) { return character.isSurrogate(); }))
        return {};
    return text.toStdString();
}

std::string versionOf(const platform::File& file)
{
    const auto header = readBytes(file, 0, sizeof(Elf64_Ehdr));
    const auto elf = header ? ElfLayout::of(*header) : std::nullopt;
    if (!elf)
        return resourceVersionOf(file);
    for (const NoteArea& area : noteAreas(file, *elf, *header)) {
        if (area.size > kLargestNotes)
            continue;
        const auto notes = readBytes(file, area.offset, area.size);
        if (const auto metadata = notes ? packageNote(*elf, *notes, area.alignment) : std::nullopt)
            return jsonText(metadata->substr(0, metadata->find('\0')), kVersionMember);
    }
    return {};
}

}  // namespace buildlist
