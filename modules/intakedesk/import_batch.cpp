#include "modules/intakedesk/import_batch.h"

#include "account/document_types.h"
#include "account/query_table.h"
#include "account/user.h"
#include "kernel/data/io/file_device.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/unique_name.h"
#include "modules/intakedesk/import_error.h"
#include "platform/os/file_system.h"
#include "platform/os/stable_hash.h"

#include <fmt/core.h>

#include <sstream>

namespace intakedesk {
namespace {

using account::QueueStatus;

constexpr account::QueueBase kBase = account::QueueBase::Outgoing;

/// In the user's folder, as the import lock is the user's.
constexpr char kBatchFile[] = "import.job";
constexpr std::string_view kEndLine = "END\n";

std::string batchPath()
{
    return account::getUserPath() + kBatchFile;
}

std::string queueFailure()
{
    return "Ошибка постановки запроса в очередь"_dos;
}

ImportError writeFailure(const std::string& drawn, Destination destination)
{
    // The message names the file that could not be written, when a name was had.
    return {formatText(destination == Destination::ImportList ? "Ошибка импорта в файл %s"_dos
                                                              : "Ошибка создания файла %s"_dos,
                       drawn.empty() ? account::getSendPath() : drawn)};
}

std::string documentLine(std::string_view name, std::string_view bytes)
{
    return fmt::format("DOC {} {} {:016x}\n", name, bytes.size(), platform::stableHash(bytes));
}

/// What the first line of a batch file says.
struct Header {
    int type = account::kNoType;
    bool deletesFile = false;
    std::string size;
    std::string digest;
    std::string file;

    [[nodiscard]] std::string identity() const { return size + ' ' + digest; }
};

/// An identity is two words, so that the name that follows may hold blanks; one that was not had reads as "- -".
std::string headerLine(int type, std::string_view file, std::string_view identity, bool deletesFile)
{
    return fmt::format("FILE {} {} {} {}\n", type, deletesFile ? 1 : 0, identity.empty() ? "- -" : identity, file);
}

std::optional<Header> parseHeader(const std::string& line)
{
    std::istringstream words(line);
    std::string word;
    Header header;
    if (!(words >> word >> header.type >> header.deletesFile >> header.size >> header.digest) || word != "FILE")
        return std::nullopt;
    std::getline(words >> std::ws, header.file);
    return header;
}

bool holdCurrentRow()
{
    account::QueryTable& queue = *account::openBase(kBase);
    queue.row().setStatus(QueueStatus::Imported);
    return queue.updateRecord();
}

/// Takes back the row and the file that a line names, when they are still the batch's own: another workstation may
/// have signed the document since, or, after a stop before its file was written, drawn the same name for its own.
bool withdraw(const std::string& line, int type)
{
    std::istringstream words(line);
    std::string word, name;
    std::size_t size = 0;
    std::string digest;
    if (!(words >> word >> name >> size >> digest) || word != "DOC")
        return true;  // cut short by the stop, before its file was written
    const std::string path = account::getSendPath() + name;
    if (!platform::exists(path))
        return true;
    const auto bytes = platform::readFile(path);
    if (!bytes)
        return false;
    if (documentLine(name, *bytes) != line + '\n')
        return true;

    account::QueryTable* queue = account::openBase(kBase);
    if (!queue)
        return false;
    if (queue->findSource(name)) {
        const QueueStatus status = queue->row().status();
        if (status != QueueStatus::Imported && status != account::getStatusByType(type))
            return true;
        if (!queue->deleteRecord())
            return false;
        account::packQuery(kBase);
    } else if (queue->status() != core::TableStatus::KeyNotFound) {
        return false;
    }
    return platform::removeFile(path) || !platform::exists(path);
}

bool hasEnded(const platform::File& mark)
{
    const auto size = mark.size();
    std::string tail(kEndLine.size(), '\0');
    const auto read =
        size && *size >= std::ssize(kEndLine) ? mark.readAt(*size - std::ssize(kEndLine), tail) : std::nullopt;
    return read && tail == kEndLine;
}

/// Removes the imported file when it is to go and is still the one that was imported.
std::optional<std::string> finish(const Header& header)
{
    if (header.deletesFile) {
        const std::string now = identityOf(header.file);
        const bool same = !now.empty() && now == header.identity();
        if (same && !platform::removeFile(header.file) && platform::exists(header.file))
            return undeletedFile(core::getFileName(header.file));
        // Else after a power cut the file could come back without the batch file, to be imported again.
        if (same && !platform::syncFolder(core::getFilePath(header.file)))
            return undeletedFile(core::getFileName(header.file));
    }
    if (!platform::removeFile(batchPath()) && platform::exists(batchPath()))
        return undeletedFile(kBatchFile);
    return std::nullopt;
}

/// Walks the lines of the documents, without holding them all: a batch may be of a million.
std::optional<std::string> undo(const Header& header, core::FILE_DEVICE& lines)
{
    bool withdrawn = true;
    while (const auto line = lines.readLine())
        withdrawn = withdraw(*line, header.type) && withdrawn;
    const bool read = !lines.readFailed();
    lines.close();
    if (!withdrawn || !read)
        return queueFailure();
    if (!platform::removeFile(batchPath()) && platform::exists(batchPath()))
        return undeletedFile(kBatchFile);
    return std::nullopt;
}

std::optional<std::string> settle(bool mayFinish)
{
    if (!platform::exists(batchPath()))
        return std::nullopt;
    core::FILE_DEVICE lines;
    if (!lines.open(batchPath(), core::FileMode::Read))
        return queueFailure();
    const auto first = lines.readLine();
    const auto header = first ? parseHeader(*first) : std::nullopt;
    if (!header) {
        // The header is written whole or not at all; what else stands there is no batch of ours.
        lines.close();
        return platform::removeFile(batchPath()) ? std::nullopt : std::optional(undeletedFile(kBatchFile));
    }
    if (mayFinish && hasEnded(*lines.getHandle())) {
        lines.close();
        return finish(*header);
    }
    return undo(*header, lines);
}

}  // namespace

std::string identityOf(std::string_view path)
{
    const auto file = platform::File::open(path);
    if (!file)
        return {};
    // FNV-1a, a piece at a time: a file of any size takes the memory of one piece.
    constexpr std::size_t kPiece = 1 << 16;
    std::string piece(kPiece, '\0');
    std::uint64_t digest = platform::stableHash({});
    std::int64_t size = 0;
    for (;;) {
        const auto read = file->readAt(size, piece);
        if (!read)
            return {};
        for (std::size_t at = 0; at < *read; ++at)
            digest = (digest ^ static_cast<unsigned char>(piece[at])) * 0x100000001B3;
        size += static_cast<std::int64_t>(*read);
        if (*read < kPiece)
            return fmt::format("{} {:016x}", size, digest);
    }
}

std::optional<std::string> settleImport()
{
    return settle(true);
}

ImportBatch::ImportBatch(int type, std::string_view importedFile, std::string_view identity, bool deletesFile)
    : type_(type)
{
    // A batch still there was not settled: it is never taken over, nor written over.
    if (!platform::writeNewFile(batchPath(), headerLine(type, importedFile, identity, deletesFile)))
        throw ImportError{queueFailure()};
    mark_ = platform::File::open(batchPath(), {.access = platform::Access::ReadWrite});
    if (!mark_) {
        settleImport();
        throw ImportError{queueFailure()};
    }
}

ImportBatch::~ImportBatch()
{
    if (ended_)
        return;
    mark_.reset();
    static_cast<void>(settle(false));
}

bool ImportBatch::tryNote(std::string_view line)
{
    const auto end = mark_->size();
    return end && mark_->writeAt(*end, line) && mark_->sync();
}

void ImportBatch::add(const core::SimpleTask& document, std::string_view comment, Destination destination)
{
    const auto text = document.toText();
    std::string drawn;
    bool noted = true;
    // The counter stays held until the file is there, so the line comes first and names a file of ours.
    const auto path = core::makeCountedFile(account::getSendPath(), [&](const std::string& free) {
        drawn = free;
        noted = text && tryNote(documentLine(core::getFileName(free), *text));
        return noted && platform::writeNewFile(free, *text);
    });
    if (!noted && text)
        throw ImportError{queueFailure()};
    if (!path)
        throw writeFailure(drawn, destination);
    if (!account::appendTask(*path, type_, comment, kBase) ||
        (destination == Destination::ImportList && !holdCurrentRow()))
        throw ImportError{queueFailure()};
}

std::optional<std::string> ImportBatch::end()
{
    if (!tryNote(kEndLine))
        throw ImportError{queueFailure()};
    ended_ = true;
    mark_.reset();
    return settleImport();
}

}  // namespace intakedesk
