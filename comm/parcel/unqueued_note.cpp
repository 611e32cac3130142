#include "comm/parcel/unqueued_note.h"

#include "account/leftovers.h"
#include "platform/os/file_system.h"

#include <string>

namespace parcel {
namespace {

std::string notePath(std::string_view folder, std::string_view name)
{
    return std::string(folder) + std::string(account::kUnqueuedAnswerNote) + std::string(name);
}

}  // namespace

bool noteUnqueued(std::string_view folder, std::string_view name)
{
    // Replaced whole: a note that a stop left before its answer was renamed may be there already.
    return platform::writeFile(notePath(folder, name), name);
}

void settleUnqueued(std::string_view folder, std::string_view name)
{
    // Should this be lost, the row keeps the answer and the sweep removes the note.
    platform::removeFile(notePath(folder, name));
}

void dropUnqueued(std::string_view folder, std::string_view name)
{
    if (platform::removeFile(std::string(folder) + std::string(name)) ||
        !platform::exists(std::string(folder) + std::string(name)))
        platform::removeFile(notePath(folder, name));
}

}  // namespace parcel
