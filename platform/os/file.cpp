#include "platform/os/file.h"

#include "platform/os/path_resolver.h"
#include "platform/os/real_file.h"
#include "platform/os/sleep.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

struct flock byteRange(short type, std::int64_t offset, std::int64_t length)
{
    return {.l_type = type, .l_whence = SEEK_SET, .l_start = offset, .l_len = length};
}

// Locks of the open file description, because a classic lock ends when any descriptor of the file is closed.
bool setLock(int descriptor, short type, std::int64_t offset, std::int64_t length)
{
    if (length <= 0)
        return fail(EINVAL);
    auto range = byteRange(type, offset, length);
    return fcntl(descriptor, F_OFD_SETLK, &range) == 0 || fail(errno == EAGAIN || errno == EACCES ? EBUSY : errno);
}

bool isLockedElsewhere(int descriptor, std::int64_t offset, std::int64_t length)
{
    auto range = byteRange(F_WRLCK, offset, length);
    return fcntl(descriptor, F_OFD_GETLK, &range) != 0 || range.l_type != F_UNLCK;
}

}  // namespace

File::File(int descriptor, std::string realPath, bool writable)
    : descriptor_(descriptor), realPath_(std::move(realPath)), writable_(writable)
{}

File::File(File&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), realPath_(std::move(other.realPath_)),
      writable_(other.writable_), position_(other.position_)
{}

File& File::operator=(File&& other) noexcept
{
    File taken(std::move(other));
    std::swap(descriptor_, taken.descriptor_);
    realPath_ = std::move(taken.realPath_);
    writable_ = taken.writable_;
    position_ = taken.position_;
    return *this;
}

File::~File()
{
    if (descriptor_ >= 0)
        close(descriptor_);
}

std::optional<File> File::open(std::string_view path, const OpenOptions& options)
{
    return RealFile::open(resolvePath(path), options);
}

std::optional<File> File::create(std::string_view path, Privacy privacy)
{
    return open(path, {.access = Access::ReadWrite, .create = Create::Empty, .privacy = privacy});
}

std::optional<std::size_t> File::readAt(std::int64_t offset, std::span<char> buffer) const
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        const auto count = TEMP_FAILURE_RETRY(pread(descriptor_, &buffer[done], buffer.size() - done, offset));
        if (count < 0) {
            fail(errno);
            return std::nullopt;
        }
        if (count == 0)
            break;
        done += count;
        offset += count;
    }
    return done;
}

std::optional<std::string> File::readAll() const
{
    const auto length = size();
    if (!length)
        return std::nullopt;
    std::string bytes(*length, '\0');
    const auto count = readAt(0, bytes);
    if (!count)
        return std::nullopt;
    bytes.resize(*count);
    return bytes;
}

bool File::writeAt(std::int64_t offset, std::string_view bytes)
{
    if (!writable_)
        return fail(EACCES);
    while (!bytes.empty()) {
        const auto count = TEMP_FAILURE_RETRY(pwrite(descriptor_, bytes.data(), bytes.size(), offset));
        if (count <= 0)
            return fail(count < 0 ? errno : ENOSPC);
        bytes.remove_prefix(count);
        offset += count;
    }
    return true;
}

std::optional<std::size_t> File::read(std::span<char> buffer)
{
    const auto count = readAt(position_, buffer);
    position_ += static_cast<std::int64_t>(count.value_or(0));
    return count;
}

bool File::write(std::string_view bytes)
{
    if (!writeAt(position_, bytes))
        return false;
    position_ += std::ssize(bytes);
    return true;
}

std::optional<std::int64_t> File::size() const
{
    struct stat status {};
    return succeeded(fstat(descriptor_, &status)) ? std::optional(status.st_size) : std::nullopt;
}

bool File::truncate(std::int64_t size)
{
    return writable_ ? succeeded(TEMP_FAILURE_RETRY(ftruncate(descriptor_, size))) : fail(EACCES);
}

bool File::sync()
{
    return succeeded(TEMP_FAILURE_RETRY(fdatasync(descriptor_)));
}

void File::startSync()
{
    // Only a hint: a file system that cannot take it syncs it all in sync().
    static_cast<void>(sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE));
}

bool File::tryLock(std::int64_t offset, std::int64_t length)
{
    if (writable_)
        return setLock(descriptor_, F_WRLCK, offset, length);

    // A reader can only take a shared lock. It is as good as exclusive if we keep it only when we are alone.
    if (!setLock(descriptor_, F_RDLCK, offset, length))
        return false;
    if (!isLockedElsewhere(descriptor_, offset, length))
        return true;
    unlock(offset, length);
    return fail(EBUSY);
}

bool File::unlock(std::int64_t offset, std::int64_t length)
{
    return setLock(descriptor_, F_UNLCK, offset, length);
}

bool File::isOpenElsewhere() const
{
    return isLockedElsewhere(descriptor_, kPresenceByte, 1);
}

bool File::setDeny(Deny deny)
{
    if (deny == Deny::All && !writable_)
        return fail(EACCES);
    return setLock(descriptor_, deny == Deny::All ? F_WRLCK : F_RDLCK, kPresenceByte, 1);
}

bool File::replaceWith(std::string_view sourcePath)
{
    return retryWhileBusy(kUsualPatience, [this] { return setDeny(Deny::All); }) &&
           succeeded(std::rename(resolvePath(sourcePath).c_str(), realPath_.c_str())) &&
           RealFile::syncFolder(std::filesystem::path(realPath_).parent_path());
}

}  // namespace platform
