#include "account/queued_document.h"

#include "account/query_table.h"
#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"

#include <functional>

namespace account {
namespace {

/// The document's bytes, made at the moment they are written; nothing when they cannot be.
using Text = std::function<std::optional<std::string>()>;

/// The file under the folder's next free name, synced with that name; nothing when no name was had or it failed.
std::optional<std::string> writeUnderNewName(std::string_view folder, const Text& text, std::string& drawn)
{
    return core::makeCountedFile(folder, [&](const std::string& free) {
        drawn = free;
        const auto bytes = text();
        return bytes && platform::writeNewFile(free, *bytes);
    });
}

QueuedDocument queueNew(const Text& text, int type, std::string_view comment, const QueuePlace& place)
{
    std::string drawn;
    const auto path = writeUnderNewName(place.folder, text, drawn);
    if (!path)
        return {QueueFailure::NotWritten, drawn};
    if (appendTask(*path, type, comment, place.base))
        return *path;
    // No row names it, so it is no document yet: kept, it would only wait for someone to queue it beside the retry.
    platform::removeFile(*path);
    return {QueueFailure::NotQueued, *path};
}

/// The order of the header: whatever stops it, the row names either the old text with its signed copy or the new
/// one with none.
QueuedDocument queueReplaced(const std::string& path, const Text& text, int type, std::string_view comment,
                             const QueuePlace& place, MovedStatus status)
{
    const QueueBase base = place.base;
    std::string drawn;
    const auto fresh = writeUnderNewName(core::getFilePath(path), text, drawn);
    if (!fresh)
        return {QueueFailure::NotWritten, path};
    const auto former = moveTask(path, *fresh, type, comment, base, status, place.formerFile);
    if (!former) {
        const QueryTable* table = openBase(base);
        const bool gone =
            place.formerFile == FormerFile::Queued && table && table->status() == core::TableStatus::KeyNotFound;
        platform::removeFile(*fresh);
        return {gone ? QueueFailure::Gone : QueueFailure::NotQueued, path};
    }
    // A file that no row of this base named as its document may be what another row holds as its DEST.
    if (!former->existed)
        return *fresh;
    // Named by no row now. One that another workstation holds open stays for the sweep at the next start.
    platform::removeFile(path);
    if (const auto dest = platform::joinPlainName(core::getFilePath(path), former->dest); dest && !former->dest.empty())
        platform::removeFile(*dest);
    return *fresh;
}

QueuedDocument queueText(std::string_view path, int type, std::string_view comment, const QueuePlace& place,
                         MovedStatus status, const Text& text)
{
    return path.empty() ? queueNew(text, type, comment, place)
                        : queueReplaced(std::string(path), text, type, comment, place, status);
}

}  // namespace

QueuePlace outgoingQueue()
{
    return {getSendPath(), QueueBase::Outgoing};
}

QueuedDocument queueDocument(std::string_view path, std::string_view bytes, int type, std::string_view comment,
                             const QueuePlace& place, MovedStatus status)
{
    return queueText(path, type, comment, place, status, [&] { return std::optional<std::string>(bytes); });
}

QueuedDocument queueDocument(std::string_view path, const core::SimpleTask& document, int type,
                             std::string_view comment, const QueuePlace& place)
{
    return queueText(path, type, comment, place, MovedStatus::Restarted, [&] { return document.toText(); });
}

}  // namespace account
