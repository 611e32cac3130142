#include "kernel/data/taskfile/locked_rewrite.h"

#include "platform/os/file_error.h"
#include "platform/os/file_system.h"

#include <algorithm>

namespace core {
namespace {

constexpr std::string_view kCopySuffix = "~new";

/// Writes only the bytes that differ, the grown tail first, so that a full disk shows before a stored byte is
/// touched. After a failure it tries to put the old bytes back.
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

bool finishRewrite(platform::File& file, std::string_view path)
{
    const std::string copyPath = rewriteCopyOf(path);
    const auto copy = platform::readFile(copyPath);
    if (!copy)
        return platform::lastError() == platform::FileError::NotFound;
    const auto now = file.readAll();
    if (!now || (*now != *copy && !overwrite(file, *now, *copy)))
        return false;
    static_cast<void>(platform::removeFile(copyPath));
    return true;
}

bool rewrite(platform::File& file, std::string_view path, std::string_view before, std::string_view after)
{
    const std::string copyPath = rewriteCopyOf(path);
    if (!platform::writeFile(copyPath, after))
        return false;
    if (overwrite(file, before, after)) {
        static_cast<void>(platform::removeFile(copyPath));
        return true;
    }
    // The file has its old bytes again, or else the copy must say that they are the ones to finish with.
    const auto now = file.readAll();
    if (now && *now == before)
        static_cast<void>(platform::removeFile(copyPath));
    else
        static_cast<void>(platform::writeFile(copyPath, before));
    return false;
}

}  // namespace core
