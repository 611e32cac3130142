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
// The byte after it is held by a rewrite while the file is rewritten in place, or for one read by a reader that cannot
// have the lock: the file is never rewritten within such a read.
constexpr std::int64_t kRewriteOffset = kLockOffset + 1;
// The retries of a record file's lock: 100 of 10 ms.
constexpr std::chrono::milliseconds kLockPatience{1000};
// A rewrite or a read takes no longer than a few syncs; a disk that stalls beyond this is reported as busy.
constexpr std::chrono::seconds kRewritePatience{30};

/// Holds the rewrite byte while it lives, when it could be had.
class RewriteGuard {
public:
    explicit RewriteGuard(platform::File& file)
        : file_(file),
          held_(platform::retryWhileBusy(kRewritePatience, [&] { return file.tryLock(kRewriteOffset, 1); }))
    {}
    ~RewriteGuard()
    {
        if (held_)
            file_.unlock(kRewriteOffset, 1);
    }
    RewriteGuard(const RewriteGuard&) = delete;
    RewriteGuard& operator=(const RewriteGuard&) = delete;

    explicit operator bool() const { return held_; }

private:
    platform::File& file_;
    bool held_;
};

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

std::optional<std::string> readBesideRewrite(platform::File& file, std::string_view path)
{
    constexpr std::chrono::milliseconds kPause{10};
    for (auto waited = std::chrono::milliseconds{0}; waited < kRewritePatience; waited += kPause) {
        if (file.tryLock(kRewriteOffset, 1)) {
            // No rewrite can begin or end within this read; a copy is then one that a crash left, or whole beside
            // a file that is whole too.
            auto bytes = rewriteCopyText(path);
            if (!bytes)
                bytes = file.readAll();
            file.unlock(kRewriteOffset, 1);
            return bytes;
        }
        // A rewrite holds the file, and its copy is there, whole, until it lets go.
        if (auto copy = rewriteCopyText(path))
            return copy;
        platform::sleepFor(kPause);
    }
    return std::nullopt;
}

bool finishRewrite(platform::File& file, std::string_view path)
{
    static_cast<void>(platform::removeFile(draftOf(path)));
    const auto copy = rewriteCopyText(path);
    if (!copy)
        return platform::lastError() == platform::FileError::NotFound;
    const auto now = file.readAll();
    if (!now)
        return false;
    if (*now != *copy) {
        const RewriteGuard guard(file);
        if (!guard || !overwrite(file, *now, *copy))
            return false;
    }
    static_cast<void>(platform::removeFile(rewriteCopyOf(path)));
    return true;
}

bool rewrite(platform::File& file, std::string_view path, std::string_view before, std::string_view after)
{
    // A copy renamed into place whose folder could not be synced goes too, as a power cut could bring it back.
    if (!writeCopy(path, after))
        return !removeCopy(path) && rewriteCutShort(path);
    // Readers read the copy while the file is rewritten in place, and the file only when no rewrite holds it.
    enum class InPlace { Rewritten, Restored, Mixed };
    const InPlace result = [&] {
        const RewriteGuard guard(file);
        if (!guard)
            return InPlace::Mixed;
        if (overwrite(file, before, after))
            return InPlace::Rewritten;
        const auto now = file.readAll();
        return now && *now == before && file.sync() ? InPlace::Restored : InPlace::Mixed;
    }();
    if (result == InPlace::Rewritten) {
        static_cast<void>(platform::removeFile(rewriteCopyOf(path)));
        return true;
    }
    if (result == InPlace::Restored && removeCopy(path))
        return false;
    // The copy must say that the old bytes are the ones to finish with.
    if (writeCopy(path, before))
        return false;
    // The copy of the new bytes stays, and whoever takes the lock next finishes the change from it.
    return rewriteCutShort(path);
}

}  // namespace core
