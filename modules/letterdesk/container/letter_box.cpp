#include "modules/letterdesk/container/letter_box.h"

#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/uuencode.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"
#include "platform/os/file_system.h"

namespace letterdesk {
namespace {

// The first characters of the header lines.
constexpr char kAddressMark = '@';
constexpr char kBodyMark = '*';
constexpr char kFileMark = '#';
constexpr char kInstalledMark = '^';
constexpr char kCommentMark = ';';

constexpr char kToBank = '-';
constexpr int kUpdateKind = 8;
constexpr std::size_t kLongestComment = 79;
/// Header lines are read in pieces of this many characters, the line end included; the rest of a longer line is read
/// as the next line, and its first character is taken as that line's mark.
constexpr std::size_t kHeaderPiece = 80;
constexpr char kBodyName[] = "letter.msg";
constexpr std::string_view kBlockStart = "begin ";

/// The line at the offset, which moves on to the next one.
std::string_view takeLine(std::string_view text, std::size_t& offset)
{
    const std::size_t end = std::min(text.find('\n', offset), text.size());
    std::string_view line = text.substr(offset, end - offset);
    offset = std::min(end + 1, text.size());
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

/// A header line, or its first piece. The piece counts every character up to the LF, a CR before it too; the line
/// end is not part of what it gives.
std::string_view takePiece(std::string_view text, std::size_t& offset)
{
    const std::size_t start = offset;
    const std::size_t lineFeed = text.find('\n', start);
    const std::size_t length = (lineFeed == text.npos ? text.size() : lineFeed + 1) - start;
    if (length <= kHeaderPiece)
        return takeLine(text, offset);
    offset = start + kHeaderPiece;
    std::string_view piece = text.substr(start, kHeaderPiece);
    if (piece.ends_with('\r'))
        piece.remove_suffix(1);
    return piece;
}

std::string trimmed(std::string_view text)
{
    return core::stripLeft(core::stripRight(text));
}

class HeaderReader {
public:
    explicit HeaderReader(LetterHeader& header) : header_(header) {}

    /// Gives the offset of what follows the header.
    std::size_t read(std::string_view bytes)
    {
        std::size_t offset = 0;
        while (!header_.isComplete) {
            const std::size_t start = offset;
            const std::string_view line = takePiece(bytes, offset);
            if (line.empty() || !take(line.front(), line.substr(1), start))
                return start;
        }
        // The rest of a longer comment line is cut off: it is neither header nor the start of a block.
        if (bytes[offset - 1] != '\n')
            static_cast<void>(takeLine(bytes, offset));
        return offset;
    }

private:
    bool take(char mark, std::string_view text, std::size_t offset)
    {
        switch (mark) {
        case kAddressMark:
            header_.addresses.push_back({std::string(text.substr(text.empty() ? 0 : 1)), text.starts_with(kToBank)});
            return true;
        case kBodyMark:
            if (!header_.body)
                header_.body = enclosure(kBodyName, offset);
            return true;
        case kFileMark:
        case kInstalledMark:
            takeFile(mark, text, offset);
            return true;
        case kCommentMark:
            header_.comment = text.substr(0, kLongestComment);
            header_.isComplete = true;
            return true;
        default:
            return false;
        }
    }

    void takeFile(char mark, std::string_view text, std::size_t offset)
    {
        const std::size_t blank = text.rfind(' ');
        const bool isUpdate = blank != text.npos && core::leadingNumber(text.substr(blank + 1)) == kUpdateKind;
        // An installed update still has its block, so it is counted among the namesakes.
        Enclosure file = enclosure(trimmed(text.substr(0, blank)), offset);
        if (mark == kFileMark)
            (isUpdate ? header_.updates : header_.attachments).push_back(std::move(file));
    }

    Enclosure enclosure(const std::string& name, std::size_t offset)
    {
        return {name, offset, announced_[core::getFileName(name)]++};
    }

    LetterHeader& header_;
    std::map<std::string, std::size_t> announced_;
};

/// Whatever a name holds, it stays one header line and names its own block.
std::string storedName(std::string_view name)
{
    return trimmed(core::removeCRLF(core::getFileName(name)));
}

}  // namespace

LetterBox::LetterBox(std::string bytes) : bytes_(std::move(bytes))
{
    indexBlocks(HeaderReader(header_).read(bytes_));
}

std::optional<LetterBox> LetterBox::open(std::string_view path)
{
    auto bytes = platform::readFile(path);
    return bytes ? std::optional(LetterBox(std::move(*bytes))) : std::nullopt;
}

/// A block reaches to the next one at most, so one that is cut short cannot borrow its neighbour's end.
void LetterBox::indexBlocks(std::size_t offset)
{
    Block* current = nullptr;
    while (offset < bytes_.size()) {
        const std::string_view line = takeLine(bytes_, offset);
        if (line.starts_with(kBlockStart)) {
            const std::size_t afterMode = std::min(line.find(' ', kBlockStart.size()), line.size());
            current = &blocks_[trimmed(line.substr(afterMode))].emplace_back(Block{offset});
        }
        if (current)
            current->length = offset - current->offset;
    }
}

std::optional<std::string> LetterBox::extract(const Enclosure& file) const
{
    const auto namesakes = blocks_.find(core::getFileName(file.name));
    if (namesakes == blocks_.end() || file.namesake >= namesakes->second.size())
        return std::nullopt;
    const Block& block = namesakes->second[file.namesake];
    // The decoder gets a first line of our own: a zero byte in the name would end it early.
    core::MemoryDevice input(std::string(kBlockStart) + '\n' + bytes_.substr(block.offset, block.length));
    return core::uu_decodeBytes(input);
}

std::optional<std::string> LetterBox::extractBody() const
{
    return extract(header_.body.value_or(Enclosure{kBodyName}));
}

std::string LetterBox::withUpdatesDone() const
{
    std::string marked = bytes_;
    for (const Enclosure& update : header_.updates)
        marked[update.lineOffset] = kInstalledMark;
    return marked;
}

std::string encode(const OutgoingLetter& letter)
{
    std::string header;
    for (const std::string& login : letter.logins)
        header += std::string{kAddressMark, kToBank} + core::removeCRLF(login) + '\n';
    header += kBodyMark + std::string(kBodyName) + " 0\n";
    for (const OutgoingLetter::File& file : letter.files)
        header += kFileMark + storedName(file.name) + " 0\n";
    header += kCommentMark + core::removeCRLF(letter.comment) + '\n';

    // Writing into memory cannot fail.
    core::MemoryDevice blocks;
    static_cast<void>(core::uu_encodeBytes(blocks, letter.body, kBodyName));
    for (const OutgoingLetter::File& file : letter.files)
        static_cast<void>(core::uu_encodeBytes(blocks, file.content, storedName(file.name)));
    return header + blocks.bytes();
}

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t offset = 0; offset < text.size();)
        lines.push_back(takeLine(text, offset));
    return lines;
}

}  // namespace letterdesk
