#include "platform/os/file_system.h"

#include "platform/os/atomic_file.h"
#include "platform/os/file_name.h"
#include "platform/os/path_resolver.h"
#include "platform/os/real_file.h"
#include "platform/os/sleep.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCopyBlockSize = 256 * 1024;

fs::path resolveFolder(std::string_view folder)
{
    return folder.empty() ? "." : resolvePath(folder);
}

std::optional<FileInfo> describe(const fs::path& path)
{
    struct stat status {};
    if (!succeeded(stat(path.c_str(), &status)))
        return std::nullopt;
    const fs::path name = path.has_filename() ? path.filename() : path.parent_path().filename();
    return FileInfo{storedPath(name), S_ISDIR(status.st_mode), status.st_size, status.st_mtime};
}

bool commit(AtomicFile& file, Overwrite overwrite)
{
    return overwrite == Overwrite::Yes ? file.commit() : file.commitNew();
}

bool writeWhole(std::string_view path, std::string_view bytes, Privacy privacy, Overwrite overwrite)
{
    auto file = AtomicFile::create(path, privacy);
    if (!file)
        return false;
    file->write(bytes);
    return commit(*file, overwrite);
}

bool copyWhole(File& source, std::string_view target, Privacy privacy, Overwrite overwrite)
{
    auto copy = AtomicFile::create(target, privacy);
    if (!copy)
        return false;
    std::string block(kCopyBlockSize, '\0');
    while (const auto count = source.read(block)) {
        if (*count == 0)
            return commit(*copy, overwrite);
        copy->write({block.data(), *count});
    }
    return false;
}

Privacy privacyOf(const fs::path& path)
{
    struct stat status {};
    const bool open = stat(path.c_str(), &status) == 0 && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
    return open ? Privacy::Normal : Privacy::OwnerOnly;
}

bool moveByCopying(File& source, const fs::path& sourcePath, std::string_view target, Overwrite overwrite)
{
    const bool replacing = exists(target);
    if (!copyWhole(source, target, privacyOf(sourcePath), overwrite))
        return false;
    if (succeeded(unlink(sourcePath.c_str())))
        return RealFile::syncFolder(sourcePath.parent_path());

    // A move that failed must not leave the document in two places.
    if (!replacing)
        unlink(resolvePath(target).c_str());
    return false;
}

}  // namespace

std::optional<FileInfo> fileInfo(std::string_view path)
{
    return describe(resolvePath(path));
}

bool isFile(std::string_view path)
{
    const auto info = fileInfo(path);
    return info && !info->isFolder;
}

bool isFolder(std::string_view path)
{
    const auto info = fileInfo(path);
    return info && info->isFolder;
}

bool exists(std::string_view path)
{
    return fileInfo(path) || lastError() != FileError::NotFound;
}

bool isSameFile(std::string_view first, std::string_view second)
{
    std::error_code ignored;
    return fs::equivalent(resolveFolder(first), resolveFolder(second), ignored);
}

bool isHeldOpen(std::string_view path)
{
    const auto file = File::open(path, {.patience = {}});
    return file ? file->isOpenElsewhere() : lastError() == FileError::Busy;
}

std::optional<std::string> readFile(std::string_view path)
{
    const auto file = File::open(path);
    return file ? file->readAll() : std::nullopt;
}

bool writeFile(std::string_view path, std::string_view bytes, Privacy privacy)
{
    return writeWhole(path, bytes, privacy, Overwrite::Yes);
}

bool writeFile(std::string_view path, std::string_view bytes, Durability durability)
{
    auto file = AtomicFile::create(path);
    if (file)
        file->write(bytes);
    return file && file->commit(durability);
}

bool writeNewFile(std::string_view path, std::string_view bytes, Privacy privacy)
{
    return writeWhole(path, bytes, privacy, Overwrite::No);
}

bool copyFile(std::string_view source, std::string_view target, Privacy privacy)
{
    auto original = File::open(source);
    return original && (isSameFile(source, target) || copyWhole(*original, target, privacy, Overwrite::Yes));
}

bool appendToFile(std::string_view path, std::string_view bytes)
{
    auto file = File::open(path, {.access = Access::ReadWrite, .create = Create::IfMissing});
    if (!file || !retryWhileBusy(kUsualPatience, [&] { return file->tryLock(kAppendByte, 1); }))
        return false;
    const auto end = file->size();
    return end && file->writeAt(*end, bytes);
}

bool removeFile(std::string_view path)
{
    const fs::path real = resolvePath(path);
    const auto held = RealFile::seize(real, Access::Read);
    return held && succeeded(unlink(real.c_str()));
}

bool renameFile(std::string_view source, std::string_view target, Overwrite overwrite)
{
    const fs::path from = resolvePath(source);
    const fs::path to = resolvePath(target);
    auto held = RealFile::seize(from, Access::Read);
    if (!held)
        return false;
    if (isSameFile(source, target))
        return overwrite == Overwrite::Yes || fail(EEXIST);

    // Unsynced bytes under the new name could outlive a crash as an empty file, in place of a good one.
    if (!held->sync())
        return false;
    return RealFile::rename(from, to, overwrite) ||
           (lastErrorNumber() == EXDEV && moveByCopying(*held, from, target, overwrite));
}

bool createFolder(std::string_view folder)
{
    return succeeded(mkdir(resolveFolder(folder).c_str(), ACCESSPERMS));
}

bool createFolders(std::string_view folder)
{
    std::error_code error;
    fs::create_directories(resolveFolder(folder), error);
    return !error || fail(error.value());
}

bool removeFolder(std::string_view folder)
{
    return succeeded(rmdir(resolveFolder(folder).c_str()));
}

bool syncFolder(std::string_view folder)
{
    return RealFile::syncFolder(resolveFolder(folder));
}

std::vector<FileInfo> listFolder(std::string_view folder, std::string_view mask)
{
    std::vector<FileInfo> found;
    std::error_code error;
    for (fs::directory_iterator entry(resolveFolder(folder), error), end; entry != end; entry.increment(error)) {
        const std::string name = storedPath(entry->path().filename());
        if (name.starts_with(kDraftPrefix) || !matchesMask(name, mask))
            continue;
        if (auto info = describe(entry->path()))
            found.push_back(std::move(*info));
    }
    if (error)
        fail(error.value());
    std::ranges::sort(found, {}, [](const FileInfo& info) { return foldedName(info.name); });
    return found;
}

std::vector<std::string> draftsIn(std::string_view folder)
{
    std::vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator entry(resolveFolder(folder), error), end; entry != end; entry.increment(error)) {
        std::string name = storedPath(entry->path().filename());
        if (name.starts_with(kDraftPrefix) && entry->is_regular_file(error))
            found.push_back(std::move(name));
    }
    std::ranges::sort(found);
    return found;
}

std::string absolutePath(std::string_view path)
{
    std::error_code ignored;
    return storedPath(fs::absolute(resolveFolder(path), ignored).lexically_normal());
}

}  // namespace platform
