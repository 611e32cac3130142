#pragma once

namespace platform {

enum class FileError {
    None,
    NotFound,  ///< The file, or a folder above it, does not exist.
    Exists,
    Busy,  ///< Someone else holds the file open or the bytes locked.
    Denied,
    NoSpace,
    Other,
};

/// Why the calling thread's latest failed file operation failed. Successful operations need not reset it.
[[nodiscard]] FileError lastError();

/// The system's error number behind lastError(), for messages that print one.
[[nodiscard]] int lastErrorNumber();

}  // namespace platform
