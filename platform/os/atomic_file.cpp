/*
 * Writes a new version of a file into a randomly named draft in the same directory, then renames
 * the draft over the target. Bytes gather in pending_ and reach the draft in large pieces; the
 * first error is kept in writeError_ and reported by finish(). A non-empty draftPath_ means that
 * this object still has a draft to remove, which the destructor does.
 */
#include "platform/os/atomic_file.h"

#include "platform/os/path_resolver.h"
#include "platform/os/random.h"
#include "platform/os/real_file.h"

#include <cerrno>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferSize = 64 * 1024;

/// A link is kept, and the file behind it replaced.
fs::path finalTarget(const fs::path& path)
{
    std::error_code error;
    // When the link cannot be resolved, as when it points nowhere, the path itself is the target
    // and the link is what gets replaced.
    const fs::path target = fs::is_symlink(path, error) ? fs::canonical(path, error) : path;
    return error ? path : target;
}

fs::path draftBeside(const fs::path& target)
{
    std::uint64_t number = 0;
    fillRandom(std::as_writable_bytes(std::span(&number, 1)));
    // The same directory keeps both names on one file system, which a rename needs to be atomic.
    return target.parent_path() / (std::string(kDraftPrefix) + std::to_string(number));
}

/// As far as we may: the other workstations must not lose their access because we saved last.
void inheritPermissions(const fs::path& draft, const fs::path& target)
{
    struct stat old {};
    if (stat(target.c_str(), &old) != 0)
        return;
    // An owner of -1 leaves the owner alone. A refused change of group is accepted, and the draft
    // then keeps the group it has.
    [[maybe_unused]] const int ignored = chown(draft.c_str(), static_cast<uid_t>(-1), old.st_gid);
    chmod(draft.c_str(), old.st_mode & ACCESSPERMS);
}

}  // namespace

AtomicFile::AtomicFile(File draft, std::string draftPath, std::string targetPath)
    : draft_(std::move(draft)), draftPath_(std::move(draftPath)), targetPath_(std::move(targetPath))
{}

// The source's draftPath_ must end up empty, or its destructor would delete the draft that now
// belongs to this object. A plain move does not promise an empty string, so it is exchanged.
AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : draft_(std::move(other.draft_)), draftPath_(std::exchange(other.draftPath_, {})),
      targetPath_(std::move(other.targetPath_)), pending_(std::move(other.pending_)), writeError_(other.writeError_)
{}

AtomicFile::~AtomicFile()
{
    if (!draftPath_.empty())
        unlink(draftPath_.c_str());
}

std::optional<AtomicFile> AtomicFile::create(std::string_view path, Privacy privacy)
{
    const fs::path target = finalTarget(resolvePath(path));
    if (!target.has_filename()) {
        fail(ENOENT);
        return std::nullopt;
    }
    const fs::path draftPath = draftBeside(target);
    auto draft = RealFile::open(draftPath, {.access = Access::ReadWrite, .create = Create::New, .privacy = privacy});
    if (!draft)
        return std::nullopt;
    if (privacy == Privacy::Normal)
        inheritPermissions(draftPath, target);
    return AtomicFile(std::move(*draft), draftPath, target);
}

void AtomicFile::write(std::string_view bytes)
{
    if (pending_.size() + bytes.size() <= kBufferSize) {
        pending_ += bytes;
        return;
    }
    // Older bytes go first to keep the order. With 65,000 bytes pending, a piece of 1,000 exceeds
    // 65,536, so both are written at once and the buffer starts empty.
    writeThrough(std::exchange(pending_, {}));
    writeThrough(bytes);
}

void AtomicFile::writeThrough(std::string_view bytes)
{
    if (writeError_ == 0 && draft_ && !draft_->write(bytes))
        writeError_ = lastErrorNumber();
}

bool AtomicFile::finish(Overwrite overwrite, Durability durability)
{
    // After a failed rename the draft is already written out and released, so another call goes
    // straight to the rename.
    if (draft_) {
        writeThrough(std::exchange(pending_, {}));
        if (writeError_ == 0 && durability != Durability::Scratch && !draft_->sync())
            writeError_ = lastErrorNumber();
        draft_.reset();
    }
    if (writeError_ != 0)
        return fail(writeError_);
    if (!RealFile::rename(draftPath_, targetPath_, overwrite, durability))
        return false;
    draftPath_.clear();
    return true;
}

}  // namespace platform
