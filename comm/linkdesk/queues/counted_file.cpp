/*
 * Joins taking a free name and writing the file under it into one step; unlockAName runs either
 * way and is told whether the file was written.
 */
#include "comm/linkdesk/queues/counted_file.h"

#include "kernel/data/io/unique_name.h"

namespace linkdesk {

std::optional<std::string> makeCountedFile(std::string_view folder,
                                           const std::function<bool(const std::string& path)>& write)
{
    const auto path = core::makeAName(folder);
    const bool written = path && write(*path);
    core::unlockAName(written);
    return written ? path : std::nullopt;
}

}  // namespace linkdesk
