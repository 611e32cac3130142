#include "platform/os/file_error.h"

#include "platform/os/real_file.h"

#include <cerrno>

namespace platform {
namespace {

thread_local int latestError = 0;

}  // namespace

bool fail(int errorNumber)
{
    latestError = errorNumber;
    return false;
}

bool succeeded(long result)
{
    return result == 0 || fail(errno);
}

int lastErrorNumber()
{
    return latestError;
}

FileError lastError()
{
    switch (latestError) {
    case 0:
        return FileError::None;
    case ENOENT:
    case ENOTDIR:
        return FileError::NotFound;
    case EEXIST:
        return FileError::Exists;
    case EBUSY:
        return FileError::Busy;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileError::Denied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileError::NoSpace;
    default:
        return FileError::Other;
    }
}

}  // namespace platform
