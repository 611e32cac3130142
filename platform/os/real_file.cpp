#include "platform/os/real_file.h"

#include "platform/os/sleep.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr mode_t kNormalMode = 0666;
constexpr mode_t kOwnerOnlyMode = 0600;

int openDescriptor(const std::string& path, const OpenOptions& options, int accessFlag)
{
    // O_NONBLOCK means nothing to a regular file, and keeps a pipe from hanging us.
    int flags = accessFlag | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (options.create != Create::Never)
        flags |= O_CREAT;
    if (options.create == Create::New)
        flags |= O_EXCL;
    const mode_t mode = options.privacy == Privacy::OwnerOnly ? kOwnerOnlyMode : kNormalMode;

    const auto descriptor = static_cast<int>(TEMP_FAILURE_RETRY(::open(path.c_str(), flags, mode)));
    if (descriptor < 0)
        fail(errno);
    return descriptor;
}

bool isStillNamed(const struct stat& opened, const std::string& path)
{
    struct stat named {};
    return stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

bool renameToFreeName(const std::string& source, const std::string& target)
{
    if (succeeded(renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE)))
        return true;
    // Network file systems lack the flag, but link() refuses a taken name just as well.
    return lastErrorNumber() == EINVAL && succeeded(link(source.c_str(), target.c_str())) &&
           succeeded(unlink(source.c_str()));
}

bool renameOver(const std::string& source, const std::string& target)
{
    if (const auto held = RealFile::seize(target, Access::ReadWrite))
        return succeeded(std::rename(source.c_str(), target.c_str()));
    if (lastError() != FileError::NotFound)
        return false;
    return renameToFreeName(source, target);
}

}  // namespace

std::optional<File> RealFile::open(const std::string& path, const OpenOptions& options)
{
    std::optional<File> file;
    retryWhileBusy(options.patience, [&] { return (file = openOnce(path, options)).has_value(); });
    return file;
}

std::optional<File> RealFile::seize(const std::string& path, Access access)
{
    return open(path, {.access = access, .deny = Deny::All});
}

std::optional<File> RealFile::openOnce(const std::string& path, const OpenOptions& options)
{
    // Only a descriptor that may write can take an exclusive lock, so a reader that denies others asks for one too.
    const bool writing = options.access == Access::ReadWrite;
    bool mayWrite = writing || options.deny == Deny::All;
    int descriptor = openDescriptor(path, options, mayWrite ? O_RDWR : O_RDONLY);
    if (descriptor < 0 && mayWrite && !writing && lastError() == FileError::Denied) {
        descriptor = openDescriptor(path, options, O_RDONLY);
        mayWrite = false;
    }
    if (descriptor < 0)
        return std::nullopt;

    File file(descriptor, path, mayWrite);
    if (!announce(file, options.deny))
        return std::nullopt;
    file.writable_ = writing;

    const bool prepared = (options.privacy == Privacy::Normal || succeeded(fchmod(descriptor, kOwnerOnlyMode))) &&
                          (options.create != Create::Empty || file.size() == 0 || file.truncate(0));
    return prepared ? std::optional(std::move(file)) : std::nullopt;
}

bool RealFile::announce(File& file, Deny deny)
{
    struct stat opened {};
    if (!succeeded(fstat(file.descriptor_, &opened)))
        return false;
    if (S_ISDIR(opened.st_mode))
        return fail(EISDIR);
    if (!(deny == Deny::All ? file.tryLock(kPresenceByte, 1) : file.setDeny(Deny::None)))
        return false;

    // Between our open and our lock, a save may have put another file under the name.
    return isStillNamed(opened, file.realPath_) || fail(EBUSY);
}

bool RealFile::rename(const std::string& source, const std::string& target, Overwrite overwrite, Durability durability)
{
    bool renamed = overwrite == Overwrite::Yes ? renameOver(source, target) : renameToFreeName(source, target);
    if (!renamed && overwrite == Overwrite::Yes && lastError() == FileError::Exists)
        renamed = renameOver(source, target);  // Someone created the target just now.
    return renamed && (durability != Durability::Lasting || syncFolder(std::filesystem::path(target).parent_path()));
}

bool RealFile::syncFolder(const std::filesystem::path& folder)
{
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return fail(errno);
    // Some network file systems cannot sync a folder, as they never cache one.
    const bool synced = succeeded(fsync(descriptor)) || lastErrorNumber() == EINVAL;
    close(descriptor);
    return synced;
}

}  // namespace platform
