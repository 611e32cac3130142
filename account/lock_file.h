#pragma once

// The life of zbr_lock.tmp, which follows the current user's. Private to the library.

#include <string>

namespace account {

[[nodiscard]] std::string lockFilePath();

/// Opens the file when the share mode is on and closes it when it is off. Slots that are held stay held.
void followShareMode();

void closeLockFile();

}  // namespace account
