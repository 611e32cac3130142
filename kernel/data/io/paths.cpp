/*
 * Splits and rewrites paths as text, and turns the server form with a colon into the form with two
 * leading backslashes. fileServPath() sends only paths with a colon through that conversion;
 * setExtention() and the two file system calls apply it to their result or argument.
 */
#include "kernel/data/io/paths.h"

#include "platform/os/file_name.h"
#include "platform/os/file_system.h"

#include <algorithm>

namespace core {
namespace {

constexpr std::size_t kLongestExtension = 3;

std::size_t nameStart(std::string_view path)
{
    const std::size_t separator = path.find_last_of(platform::kSeparators);
    return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

std::string checkPath(std::string_view folder)
{
    std::string path(folder);
    if (!path.empty() && !platform::isSeparator(path.back()))
        path += '\\';
    return path;
}

std::string getFileName(std::string_view path)
{
    return std::string(path.substr(nameStart(path)));
}

std::string getFilePath(std::string_view path)
{
    return std::string(path.substr(0, nameStart(path)));
}

std::string setExtention(std::string_view path, std::string_view extension)
{
    if (extension.empty())
        return fileServPath(path);
    const std::size_t dot = path.rfind('.');
    // The dot must lie in the file name, so "A.B\FILE" keeps its folder intact. A longer ending
    // counts as part of the name: "page.html" with "bak" becomes "page.html.bak".
    if (dot != std::string_view::npos && dot >= nameStart(path) && path.size() - dot - 1 <= kLongestExtension)
        path = path.substr(0, dot);
    return fileServPath(std::string(path).append(".").append(extension));
}

std::string fileServPath(std::string_view path)
{
    return path.find(':') == std::string_view::npos ? std::string(path) : baseServPath(path);
}

std::string baseServPath(std::string_view path)
{
    const bool hasDrive = path.size() > 1 && path[1] == ':';
    if (hasDrive || path.starts_with('/'))
        return std::string(path);

    // Leading backslashes are removed because two are put back below, so "\\SERVER\DATA" comes out
    // unchanged. A path of nothing else leaves an empty rest.
    std::string rest(path.substr(std::min(path.find_first_not_of('\\'), path.size())));
    if (const std::size_t colon = rest.find(':'); colon != std::string::npos)
        rest.erase(colon, 1);
    return "\\\\" + rest;
}

bool sys_access(std::string_view path)
{
    return platform::exists(fileServPath(path));
}

bool sys_mkdir(std::string_view path)
{
    return platform::createFolder(fileServPath(path));
}

}  // namespace core
