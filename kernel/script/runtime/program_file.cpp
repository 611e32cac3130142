/*
 * Turns a program image into the bytes of a program file and back. Writing joins the signature, a
 * names block, the code blocks, a libraries block and a closing marker, and a block is its marker,
 * its content and the end marker. Parser walks that layout front to back with one reader, so the
 * reads must match the writes in width and order. Blocks carry no overall length that would let
 * one be skipped, so an unknown marker fails the parse. readBlocks has to succeed before
 * takeImage, which moves the collected pieces out.
 */
#include "kernel/script/runtime/program_file.h"

#include "kernel/script/messages.h"
#include "kernel/script/runtime/byte_stream.h"

namespace core {
namespace {

using qol::bytesOf;

constexpr std::string_view kSignature = "QOL executable code v1.00";
constexpr std::string_view kSignatureEnd = "\n\x1A";

constexpr std::uint16_t kNamesMarker = 0x51A1;
constexpr std::uint16_t kCodeMarker = 0x52A2;
constexpr std::uint16_t kPageMarker = 0x52A3;
constexpr std::uint16_t kLibrariesMarker = 0x54A4;
// Has two jobs: it closes each block, and it ends the file where the marker of another block could
// stand.
constexpr std::uint16_t kEndMarker = 0x58A8;

std::string countOf(const auto& items)
{
    return bytesOf(static_cast<std::uint16_t>(items.size()));
}

std::string lengthOf(std::string_view part)
{
    return bytesOf(static_cast<std::uint32_t>(part.size()));
}

std::string block(std::uint16_t marker, const std::string& content)
{
    return bytesOf(marker) + content + bytesOf(kEndMarker);
}

// An entry is its name with a zero byte, 16 bytes of fixed fields and 2 bytes for each parameter:
// "ab" with one parameter takes 3 + 16 + 2 = 21.
std::string namesBlock(const VarTable& names)
{
    std::string content = countOf(names.entries());
    for (const v_def& entry : names.entries()) {
        content += entry.name + '\0' + bytesOf(entry.type) + bytesOf(entry.flags) + bytesOf(entry.level);
        // A library function has no place in the byte code, so 0 stands for its address. It is
        // still 32 bits wide, as readNames expects.
        content += bytesOf(entry.is(v_def::kLibrary) ? 0 : entry.address) + countOf(entry.parameters);
        for (const QolType parameter : entry.parameters)
            content += bytesOf(parameter);
        content += bytesOf(entry.number) + bytesOf(entry.requiredVarArgs);
    }
    return block(kNamesMarker, content);
}

std::string codeBlocks(const std::vector<std::string>& parts)
{
    // Needs at least two parts. Both lengths come before both contents. Four parts give one code
    // block and two page blocks.
    std::string blocks = block(kCodeMarker, lengthOf(parts[0]) + lengthOf(parts[1]) + parts[0] + parts[1]);
    for (std::size_t part = 2; part < parts.size(); ++part)
        blocks += block(kPageMarker, lengthOf(parts[part]) + parts[part]);
    return blocks;
}

std::string librariesBlock(const NameTable& libraries)
{
    std::string content = countOf(libraries);
    for (const NameEntry& library : libraries)
        content += bytesOf(library.kind) + library.name + '\0';
    return block(kLibrariesMarker, content);
}

class Parser {
public:
    explicit Parser(std::string_view bytes) : reader_(bytes) {}

    /// False when the structure is wrong.
    bool readBlocks()
    {
        if (reader_.take(kSignature.size()) != kSignature)
            return false;
        reader_.take(kSignatureEnd.size());
        for (std::uint16_t marker = word(); marker != kEndMarker; marker = word()) {
            // A reader must stop exactly at the end of its block's content, or the end marker is
            // not found here and the parse fails.
            if (!readBlock(marker) || word() != kEndMarker)
                return false;
        }
        return true;
    }

    std::optional<ProgramImage> takeImage()
    {
        // The block readers create their tables even for a count of zero, so an empty table passes
        // here and only an absent block is refused.
        if (!names_ || parts_.empty() || !libraries_)
            return std::nullopt;
        return ProgramImage{ProgramCode(std::move(parts_)), std::move(*names_), std::move(*libraries_)};
    }

private:
    std::uint16_t word() { return reader_.number<std::uint16_t>(); }

    // Names, code and libraries may each come once. Pages must follow the code block, because they
    // are appended behind its two parts and a part's index is its meaning.
    bool readBlock(std::uint16_t marker)
    {
        switch (marker) {
        case kNamesMarker:
            return !names_ && readNames();
        case kCodeMarker:
            return parts_.empty() && readCode();
        case kPageMarker:
            return !parts_.empty() && readPart(reader_.number<std::uint32_t>());
        case kLibrariesMarker:
            return !libraries_ && readLibraries();
        default:
            return false;
        }
    }

    bool readNames()
    {
        names_.emplace(VarTable::Mode::Bind);
        for (int left = word(); left > 0; --left) {
            v_def entry{.name = std::string(reader_.text())};
            entry.type = word();
            entry.flags = word();
            entry.level = reader_.number<std::int16_t>();
            entry.address = reader_.number<std::int32_t>();
            const std::size_t parameterCount = word();
            // Tested before the entry is used; the limit on parameters also bounds the loop below.
            if (reader_.overrun() || entry.name.size() > v_def::kMaxName || parameterCount > v_def::kMaxParameters)
                return false;
            while (entry.parameters.size() < parameterCount)
                entry.parameters.push_back(word());
            // Read to get past the field: add() replaces it with the table's own count, so the
            // order of the functions in the file decides their numbers.
            entry.number = reader_.number<std::int16_t>();
            entry.requiredVarArgs = reader_.number<std::int16_t>();
            names_->add(std::move(entry));
        }
        return true;
    }

    bool readCode()
    {
        const auto initialisationLength = reader_.number<std::uint32_t>();
        const auto pageLength = reader_.number<std::uint32_t>();
        // The left side runs first, which makes the initialisation part 0 and the first page part
        // 1.
        return readPart(initialisationLength) && readPart(pageLength);
    }

    bool readPart(std::size_t length)
    {
        // Keeps the limits that ProgramCode asks of its parts: 65535 bytes in each and 16 in all.
        if (length > ProgramCode::kMaxPartBytes || parts_.size() == ProgramCode::kMaxParts)
            return false;
        parts_.emplace_back(reader_.take(length));
        return true;
    }

    bool readLibraries()
    {
        libraries_.emplace();
        for (int left = word(); left > 0; --left) {
            // Braces evaluate from left to right, so the kind is read before the name, as the file
            // has them.
            NameEntry entry{reader_.number<std::int16_t>(), std::string(reader_.text())};
            if (reader_.overrun() || entry.name.size() > NameEntry::kMaxName)
                return false;
            libraries_->push_back(std::move(entry));
        }
        return true;
    }

    qol::ByteReader reader_;
    std::optional<VarTable> names_;
    std::vector<std::string> parts_;
    std::optional<NameTable> libraries_;
};

}  // namespace

bool looksLikeProgramFile(std::string_view bytes)
{
    // Compares the 20 characters before the version number, while readBlocks wants the whole
    // signature.
    return bytes.starts_with(kSignature.substr(0, kSignature.rfind('v')));
}

std::string programFileOf(const ProgramImage& image)
{
    return std::string(kSignature).append(kSignatureEnd) + namesBlock(image.names) + codeBlocks(image.code.parts()) +
           librariesBlock(image.libraries) + bytesOf(kEndMarker);
}

std::optional<ProgramImage> parseProgramFile(std::string_view bytes, std::string_view fileName)
{
    Parser parser(bytes);
    if (parser.readBlocks())
        return parser.takeImage();
    reportError(QolMessage::BadProgramFile, fileName);
    return std::nullopt;
}

}  // namespace core
