/*
 * Checks how versionOf() finds a version in an ELF file and how jsonText() takes it out of the
 * note's JSON. ElfWriter builds small ELF images in memory, in the class, byte order and layout
 * that a Shape asks for; versionOfBytes() writes them to a file and reads the version back.
 * Damaged or foreign input must give an empty version, not an error. One more test reads the
 * binaries of the build and compares them with what readelf prints.
 */
#include "platform/os/file.h"
#include "platform/os/process.h"
#include "tests/support/folders.h"
#include "tools/buildlist/version_note.h"

#include <cstddef>
#include <elf.h>
#include <gmock/gmock.h>

namespace buildlist {
namespace {

using namespace std::string_literals;

// Note types are told apart together with the owner: the reader must match this number and "FDO",
// and the tests below vary each alone.
constexpr std::uint32_t kPackageNote = 0xCAFE1A7E;
constexpr char kMetadata[] = R"({"type":"deb","name":"corelib","version":"7.1-2"})";

// One way in which an ELF file may be laid out. The defaults give a 64-bit little-endian file with
// section headers.
struct Shape {
    bool is64 = true;
    bool bigEndian = false;
    bool sectionHeaders = true;  ///< without them, the notes are found through the program headers
    std::uint32_t alignment = 4;
};

class ElfWriter {
public:
    explicit ElfWriter(const Shape& shape) : shape_(shape) {}

    // Writes the low `size` bytes of the value in the byte order of the shape, and grows the
    // buffer with zeros where needed. For 0x1234 in two bytes, little-endian gives 34 12;
    // big-endian puts byte 0 at offset 1 and gives 12 34.
    void put(std::string& bytes, std::size_t offset, std::uint64_t value, std::size_t size) const
    {
        if (bytes.size() < offset + size)
            bytes.resize(offset + size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[offset + (shape_.bigEndian ? size - 1 - i : i)] = static_cast<char>(value >> (8 * i));
    }

    // Three words of four bytes come first: both lengths and the type. The lengths leave out the
    // padding: owner "GNU\0" ends at 12 + 4 = 16, a description of 5 bytes ends at 21 and is
    // padded to 24, while its length stays 5.
    std::string note(std::string_view owner, std::uint32_t type, std::string_view description) const
    {
        std::string bytes;
        put(bytes, 0, owner.size(), 4);
        put(bytes, 4, description.size(), 4);
        put(bytes, 8, type, 4);
        bytes += owner;
        pad(bytes);
        bytes += description;
        pad(bytes);
        return bytes;
    }

    /// A file with one area of notes, described by a section header or by a program header.
    std::string file(const std::string& notes) const
    {
        return shape_.is64 ? layOut<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr>(notes)
                           : layOut<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr>(notes);
    }

private:
    void pad(std::string& bytes) const
    {
        // Rounds up to a multiple of the alignment: with 4, 21 becomes (21 + 3) / 4 * 4 = 24.
        // Counting from the start of the note is enough, because kNotes and every padded note are
        // multiples of it.
        bytes.resize((bytes.size() + shape_.alignment - 1) / shape_.alignment * shape_.alignment, '\0');
    }

    template <class Header, class Program, class Section>
    std::string layOut(const std::string& notes) const
    {
        // Fixed places far enough apart for the headers. The notes must end before kPrograms, or
        // they would overwrite the program header when they are copied in last.
        constexpr std::size_t kNotes = 0x100, kPrograms = 0x800, kSections = 0x900;
        std::string bytes = ELFMAG;
        bytes += {shape_.is64 ? char{ELFCLASS64} : char{ELFCLASS32},
                  shape_.bigEndian ? char{ELFDATA2MSB} : char{ELFDATA2LSB}, char{EV_CURRENT}};
// Offsets and sizes come from the structures of elf.h, so the same lines serve both classes, and
// put() sees to the byte order.
#define FIELD(base, type, member, value) put(bytes, (base) + offsetof(type, member), value, sizeof(type::member))
        FIELD(0, Header, e_type, ET_DYN);
        FIELD(0, Header, e_version, EV_CURRENT);
        FIELD(0, Header, e_ehsize, sizeof(Header));
        FIELD(0, Header, e_phoff, kPrograms);
        FIELD(0, Header, e_phentsize, sizeof(Program));
        FIELD(0, Header, e_phnum, 1);
        FIELD(kPrograms, Program, p_type, PT_NOTE);
        FIELD(kPrograms, Program, p_offset, kNotes);
        FIELD(kPrograms, Program, p_filesz, notes.size());
        FIELD(kPrograms, Program, p_align, shape_.alignment);
        // When left out, e_shoff and e_shnum stay zero, and only the program header leads to the
        // notes.
        if (shape_.sectionHeaders) {
            FIELD(0, Header, e_shoff, kSections);
            FIELD(0, Header, e_shentsize, sizeof(Section));
            FIELD(0, Header, e_shnum, 2);
            // ELF reserves section 0 as an empty entry, so the notes are section 1 and the count
            // is 2.
            const std::size_t note = kSections + sizeof(Section);
            FIELD(note, Section, sh_type, SHT_NOTE);
            FIELD(note, Section, sh_offset, kNotes);
            FIELD(note, Section, sh_size, notes.size());
            FIELD(note, Section, sh_addralign, shape_.alignment);
        }
#undef FIELD
        bytes.resize(std::max(bytes.size(), kNotes + notes.size()), '\0');
        return bytes.replace(kNotes, notes.size(), notes);
    }

    Shape shape_;
};

std::string versionOfBytes(const std::string& bytes)
{
    const test::TempFolder folder;
    const auto file = platform::File::open(folder.write("file", bytes));
    // A text of its own for a failed opening, since an empty result is what the tests for a
    // missing version expect.
    return file ? versionOf(*file) : "cannot open";
}

std::string versionOfPath(const std::string& path)
{
    const auto file = platform::File::open(path);
    return file ? versionOf(*file) : "cannot open";
}

TEST(VersionNote, IsReadFromEveryKindOfElfFile)
{
    // Most shapes change one thing from the default; the fourth joins 32 bits, big-endian order
    // and missing section headers.
    const Shape shapes[] = {
        {},
        {.is64 = false},
        {.bigEndian = true},
        {.is64 = false, .bigEndian = true, .sectionHeaders = false},
        {.sectionHeaders = false},
        {.alignment = 8},
    };
    for (const Shape& shape : shapes) {
        const ElfWriter elf(shape);
        const std::string notes =
            elf.note("GNU\0"s, NT_GNU_BUILD_ID, "\1\2\3\4\5") + elf.note("FDO\0"s, kPackageNote, kMetadata + "\0"s);
        EXPECT_EQ(versionOfBytes(elf.file(notes)), "7.1-2") << shape.is64 << shape.bigEndian << shape.sectionHeaders;
    }
}

TEST(VersionNote, IsEmptyWithoutThePackageNote)
{
    const ElfWriter elf({});
    const std::string package = elf.note("FDO\0"s, kPackageNote, kMetadata + "\0"s);
    std::string tooLong = package;
    // Offset 4 holds the length of the description; 0x1000 bytes reach far past the end of the
    // notes.
    elf.put(tooLong, 4, 0x1000, 4);
    // The cuts are chosen by the layout: 40 bytes end inside the 64 bytes of the ELF header, and
    // 0x110 leaves 16 bytes of notes, the three words and the owner without the description.
    const struct {
        std::string bytes;
        const char* what;
    } cases[] = {
        {"", "an empty file"},
        {"plain text, long enough to be taken for a header of a program or a library", "text"},
        {"MZ\x90\0"s + std::string(200, '\0'), "a Windows program"},
        {elf.file(package).substr(0, 40), "a cut header"},
        {elf.file(package).substr(0, 0x110), "cut notes"},
        {elf.file(elf.note("GNU\0"s, NT_GNU_BUILD_ID, "\1\2\3\4")), "only other notes"},
        {elf.file(elf.note("FDO\0"s, kPackageNote + 1, kMetadata + "\0"s)), "another type"},
        {elf.file(elf.note("FD\0"s, kPackageNote, kMetadata + "\0"s)), "another owner"},
        {elf.file(tooLong), "a description beyond its area"},
        {elf.file(elf.note("FDO\0"s, kPackageNote, R"({"name":"corelib"})"s)), "no version in it"},
    };
    for (const auto& [bytes, what] : cases)
        EXPECT_EQ(versionOfBytes(bytes), "") << what;
}

TEST(VersionNote, IsInEveryProgramAndLibraryOfTheBuild)
{
    for (const char* name : {"corelib.so", "platformui.so", "buildlist", "enlist"}) {
        EXPECT_EQ(versionOfPath(test::binPath(name)), DESK_FILE_VERSION) << name;
        // readelf knows the kind of note, which keeps it readable by the tools of the platform.
        const auto notes = platform::runProcess({"readelf", {"--notes", "--wide", test::binPath(name)}});
        ASSERT_TRUE(notes);
        // The literals join into one text that ends in a quote and a brace, so the version must be
        // the last member, written without blanks.
        EXPECT_THAT(notes->output, testing::HasSubstr(R"("version":")" DESK_FILE_VERSION R"("})")) << name;
    }
}

TEST(JsonText, ReadsTheTextOfAMember)
{
    const struct {
        std::string_view json, text;
    } cases[] = {
        {R"({"version":"1.2"})", "1.2"},
        {" {\r\n\t\"name\" : \"x\" ,\n \"version\" : \"1.2\" } ", "1.2"},
        {R"({"version":"a\"b\\c\/d\b\f\n\r\t\u0041\u0416\u20AC"})", "a\"b\\c/d\b\f\n\r\tAЖ€"},
        {R"({"versions":"1","version":"2"})", "2"},
        {R"({})", ""},
        {R"({"name":"x"})", ""},
        {R"({"count":5,"version":"1"})", ""},
        {R"({"name":"x" "version":"1"})", ""},
        {R"({"version":"1)", ""},
        {R"({"version":"\x"})", ""},
        {R"({"version":"\u12"})", ""},
        {R"({"version":"\u00G0"})", ""},
        {R"({"version":"\ud83d\ude00"})", ""},
        {"{\"version\":\"1\t2\"}", ""},
        {R"(["version","1"])", ""},
        {"", ""},
    };
    for (const auto& [json, text] : cases)
        EXPECT_EQ(jsonText(json, "version"), text) << json;
}

}  // namespace
}  // namespace buildlist
