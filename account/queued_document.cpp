#include "account/queued_document.h"

#include "account/queue_bases.h"
#include "account/user.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"

#include <functional>

namespace account {
namespace {

/// The document's bytes, made at the moment they are written; nothing when they cannot be.
using Text = std::function<std::optional<std::string>()>;

bool queue(const std::string& path, int type, std::string_view comment)
{
    return appendTask(path, type, comment, QueueBase::Outgoing);
}

QueuedDocument queueNew(const Text& text, int type, std::string_view comment)
{
    std::string drawn;
    const auto path = core::makeCountedFile(getSendPath(), [&](const std::string& free) {
        drawn = free;
        const auto bytes = text();
        return bytes && platform::writeNewFile(free, *bytes);
    });
    if (!path)
        return {QueueFailure::NotWritten, drawn};
    if (queue(*path, type, comment))
        return *path;
    // No row names it, so it is no document yet: kept, it would only wait for someone to queue it beside the retry.
    platform::removeFile(*path);
    return {QueueFailure::NotQueued, *path};
}

QueuedDocument queueReplaced(const std::string& path, const Text& text, int type, std::string_view comment)
{
    const auto former = platform::readFile(path);
    const auto bytes = former ? text() : std::nullopt;
    if (!bytes || !platform::writeFile(path, *bytes))
        return {QueueFailure::NotWritten, path};
    if (queue(path, type, comment))
        return path;
    // Else its row would keep the signatures of a text that is no longer there.
    return {platform::writeFile(path, *former) ? QueueFailure::NotQueued : QueueFailure::NotRestored, path};
}

QueuedDocument queueText(std::string_view path, int type, std::string_view comment, const Text& text)
{
    return path.empty() ? queueNew(text, type, comment) : queueReplaced(std::string(path), text, type, comment);
}

}  // namespace

QueuedDocument queueDocument(std::string_view path, std::string_view bytes, int type, std::string_view comment)
{
    return queueText(path, type, comment, [&] { return std::optional<std::string>(bytes); });
}

QueuedDocument queueDocument(std::string_view path, const core::SimpleTask& document, int type,
                             std::string_view comment)
{
    return queueText(path, type, comment, [&] { return document.toText(); });
}

}  // namespace account
