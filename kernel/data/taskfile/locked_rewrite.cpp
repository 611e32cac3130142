#include "kernel/data/taskfile/locked_rewrite.h"

#include "platform/os/file_error.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/sleep.h"

#include <algorithm>
#include <chrono>

namespace core {
namespace {

constexpr std::string_view kCopySuffix = "~new";
constexpr std::int64_t kLockOffset = 1'000'000;
// The retries of a record file's lock: 100 of 10 ms.
constexpr std::chrono::milliseconds kLockPatience{1000};

std::string folderOf(std::string_view path)
{
    const auto end = path.find_last_of(platform::kSeparators);
    return std::string(end == std::string_view::npos ? std::string_view{} : path.substr(0, end + 1));
}

std::string draftOf(std::string_view path)
{
    const std::string copy = rewriteCopyOf(path);
    const std::string folder = folderOf(copy);
    return folder + std::string(platform::kDraftPrefix) + copy.substr(folder.size());
}

/// Step 1: the copy, whole and synced under its name. False when a call failed, and then the copy may be there all
/// the same, its name unsynced.
bool writeCopy(std::string_view path, std::string_view bytes)
{
    const std::string draft = draftOf(path);
    auto file = platform::File::open(draft, {.access = platform::Access::ReadWrite, .create = platform::Create::Empty});
    const bool written = file && file->writeAt(0, bytes) && file->sync();
    file.reset();
    if (written && platform::renameFile(draft, rewriteCopyOf(path)))
        return true;
    static_cast<void>(platform::removeFile(draft));
    return false;
}

/// True when no power cut can bring the copy back.
bool removeCopy(std::string_view path)
{
    const std::string copy = rewriteCopyOf(path);
    return (platform::removeFile(copy) || platform::lastError() == platform::FileError::NotFound) &&
           platform::syncFolder(folderOf(copy));
}

/// Writes only the bytes that differ, the grown tail first, so that a full disk shows before a stored byte is
/// touched. After a failure it tries to put the old bytes back, unsynced.
bool overwrite(platform::File& file, std::string_view before, std::string_view wanted)
{
    const std::int64_t finalSize = std::ssize(wanted);
    // Until the file is cut, its stale tail reads as empty lines.
    std::string after(wanted);
    after.resize(std::max(after.size(), before.size()), '\n');
    const std::string_view bytes = after;

    const auto [firstChange, ignored] = std::ranges::mismatch(before, bytes);
    const auto from = static_cast<std::size_t>(firstChange - before.begin());
    std::size_t to = before.size();
    while (to > from && before[to - 1] == bytes[to - 1])
        --to;

    const auto offset = static_cast<std::int64_t>(from);
    if (file.writeAt(std::ssize(before), bytes.substr(before.size())) &&
        file.writeAt(offset, bytes.substr(from, to - from)) && file.truncate(finalSize) && file.sync())
        return true;

    static_cast<void>(file.writeAt(offset, before.substr(from, to - from)));
    static_cast<void>(file.truncate(std::ssize(before)));
    return false;
}

}  // namespace

std::string rewriteCopyOf(std::string_view path)
{
    return std::string(path) + std::string(kCopySuffix);
}

bool rewriteCutShort(std::string_view path)
{
    return platform::isFile(rewriteCopyOf(path));
}

std::optional<std::string> rewriteCopyText(std::string_view path)
{
    return platform::readFile(rewriteCopyOf(path));
}

bool tryLockForRewrite(platform::File& file)
{
    return file.tryLock(kLockOffset, 1);
}

bool lockForRewrite(platform::File& file)
{
    return platform::retryWhileBusy(kLockPatience, [&] { return tryLockForRewrite(file); });
}

bool unlockForRewrite(platform::File& file)
{
    return file.unlock(kLockOffset, 1);
}

bool finishRewrite(platform::File& file, std::string_view path)
{
    static_cast<void>(platform::removeFile(draftOf(path)));
    const auto copy = rewriteCopyText(path);
    if (!copy)
        return platform::lastError() == platform::FileError::NotFound;
    const auto now = file.readAll();
    if (!now || (*now != *copy && !overwrite(file, *now, *copy)))
        return false;
    static_cast<void>(platform::removeFile(rewriteCopyOf(path)));
    return true;
}

bool rewrite(platform::File& file, std::string_view path, std::string_view before, std::string_view after)
{
    // A copy renamed into place whose folder could not be synced goes too, as a power cut could bring it back.
    if (!writeCopy(path, after))
        return !removeCopy(path) && rewriteCutShort(path);
    if (overwrite(file, before, after)) {
        static_cast<void>(platform::removeFile(rewriteCopyOf(path)));
        return true;
    }
    const auto now = file.readAll();
    if (now && *now == before && file.sync() && removeCopy(path))
        return false;
    // The copy must say that the old bytes are the ones to finish with.
    if (writeCopy(path, before))
        return false;
    // The copy of the new bytes stays, and whoever takes the lock next finishes the change from it.
    return rewriteCutShort(path);
}

}  // namespace core
