#include "account/queued_document.h"

#include "account/queue_bases.h"
#include "account/user.h"
#include "kernel/data/io/unique_name.h"
#include "platform/os/file_system.h"

namespace account {
namespace {

bool queue(const std::string& path, int type, std::string_view comment)
{
    return appendTask(path, type, comment, QueueBase::Outgoing);
}

QueuedDocument queueNew(std::string_view bytes, int type, std::string_view comment)
{
    const auto path = core::makeCountedFile(
        getSendPath(), [&](const std::string& free) { return platform::writeNewFile(free, bytes); });
    if (!path)
        return QueueFailure::NotWritten;
    if (queue(*path, type, comment))
        return *path;
    // No row names it, so it is no document yet: kept, it would only wait for someone to queue it beside the retry.
    platform::removeFile(*path);
    return QueueFailure::NotQueued;
}

QueuedDocument queueReplaced(const std::string& path, std::string_view bytes, int type, std::string_view comment)
{
    const auto former = platform::readFile(path);
    if (!former || !platform::writeFile(path, bytes))
        return QueueFailure::NotWritten;
    if (queue(path, type, comment))
        return path;
    // Else its row would keep the signatures of a text that is no longer there.
    return platform::writeFile(path, *former) ? QueueFailure::NotQueued : QueueFailure::NotRestored;
}

}  // namespace

QueuedDocument queueDocument(std::string_view path, std::string_view bytes, int type, std::string_view comment)
{
    return path.empty() ? queueNew(bytes, type, comment) : queueReplaced(std::string(path), bytes, type, comment);
}

}  // namespace account
