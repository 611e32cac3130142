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

#include <algorithm>
#include <sstream>
#include <utility>

namespace intakedesk {

/// While it lives, the queue's rows are written without waiting for the disk; end() waits once for all of them.
class UnsyncedRows {
public:
    UnsyncedRows()
    {
        if (account::QueryTable* queue = account::openBase(account::QueueBase::Outgoing))
            queue->beginBatch();
    }
    UnsyncedRows(const UnsyncedRows&) = delete;
    UnsyncedRows& operator=(const UnsyncedRows&) = delete;
    ~UnsyncedRows() { static_cast<void>(end()); }

    [[nodiscard]] bool end()
    {
        if (std::exchange(ended_, true))
            return true;
        account::QueryTable* queue = account::openBase(account::QueueBase::Outgoing);
        return queue && queue->endBatch();
    }

private:
    bool ended_ = false;
};

namespace {

using account::QueueStatus;

constexpr account::QueueBase kBase = account::QueueBase::Outgoing;

/// In the user's folder, as the import lock is the user's.
constexpr char kBatchFile[] = "import.job";
constexpr std::string_view kEndLine = "END\n";

/// The documents of a group are written with one wait for the disk. The groups grow to this, so that a small import
/// has several and a large one seldom waits; the bytes bound the memory that a group holds.
constexpr std::size_t kLargestGroup = 128;
constexpr std::size_t kLargestGroupBytes = 1 << 20;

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

std::string documentLine(std::string_view name)
{
    return fmt::format("DOC {}\n", name);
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

/// Takes back the row and the file that a line names, unless another workstation has taken the document on since.
/// The name was drawn for this batch alone, so a file of that name is the batch's, whole or torn by a power cut.
bool withdraw(const std::string& line, int type)
{
    std::istringstream words(line);
    std::string word, name;
    if (!(words >> word >> name) || word != "DOC")
        return true;  // cut short by a power cut, before the files of its group were written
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
    const std::string path = account::getSendPath() + name;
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
/// The rows go with one wait for the disk, and so do the files' names, before the batch file that names them.
std::optional<std::string> undo(const Header& header, core::FILE_DEVICE& lines)
{
    UnsyncedRows rows;
    bool withdrawn = true;
    while (const auto line = lines.readLine())
        withdrawn = withdraw(*line, header.type) && withdrawn;
    const bool read = !lines.readFailed();
    lines.close();
    withdrawn = rows.end() && withdrawn;
    if (!withdrawn || !read || !platform::syncFolder(account::getSendPath()))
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
    rows_.reset();
    if (ended_)
        return;
    mark_.reset();
    static_cast<void>(settle(false));
}

bool ImportBatch::tryNote(std::string_view lines)
{
    const auto end = mark_->size();
    return end && mark_->writeAt(*end, lines) && mark_->sync();
}

void ImportBatch::add(const core::SimpleTask& document, std::string_view comment, Destination destination)
{
    auto text = document.toText();
    groupBytes_ += text ? text->size() : 0;
    group_.push_back({std::move(text), std::string(comment), destination});
    // A document that cannot be written ends the import at once, with the name that its file would have had.
    if (!group_.back().text || group_.size() >= groupSize_ || groupBytes_ >= kLargestGroupBytes)
        queueGroup();
}

void ImportBatch::queueGroup()
{
    if (group_.empty())
        return;
    const auto paths = core::reserveNames(account::getSendPath(), static_cast<int>(group_.size()));
    if (!paths)
        throw writeFailure({}, group_.front().destination);
    std::string lines;
    for (const std::string& path : *paths)
        lines += documentLine(core::getFileName(path));
    if (!tryNote(lines))
        throw ImportError{queueFailure()};

    // Each file is created under its own name: a stop halfway leaves a torn file that a line names, and no row.
    std::vector<platform::File> files;
    for (std::size_t index = 0; index < group_.size(); ++index) {
        const Document& document = group_[index];
        auto file = document.text ? platform::File::open((*paths)[index], {.access = platform::Access::ReadWrite,
                                                                           .create = platform::Create::New})
                                  : std::nullopt;
        if (!file || !file->write(*document.text))
            throw writeFailure((*paths)[index], document.destination);
        file->startSync();
        files.push_back(std::move(*file));
    }
    if (!rows_)
        rows_ = std::make_unique<UnsyncedRows>();
    for (std::size_t index = 0; index < group_.size(); ++index) {
        const Document& document = group_[index];
        if (!account::appendTask((*paths)[index], type_, document.comment, kBase) ||
            (document.destination == Destination::ImportList && !holdCurrentRow()))
            throw ImportError{queueFailure()};
    }
    for (std::size_t index = 0; index < files.size(); ++index) {
        if (!files[index].sync())
            throw writeFailure((*paths)[index], group_[index].destination);
    }
    group_.clear();
    groupBytes_ = 0;
    groupSize_ = std::min(groupSize_ * 2, kLargestGroup);
}

std::optional<std::string> ImportBatch::end()
{
    queueGroup();
    // The files' names and the rows last before the end says that the batch does.
    if (!platform::syncFolder(account::getSendPath()) || (rows_ && !rows_->end()))
        throw ImportError{queueFailure()};
    if (!tryNote(kEndLine))
        throw ImportError{queueFailure()};
    ended_ = true;
    mark_.reset();
    return settleImport();
}

}  // namespace intakedesk
