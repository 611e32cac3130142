#pragma once

// Files that several workstations use at once. With the share mode off, no open is exclusive and no lock is taken.

#include "platform/os/file.h"

namespace core {

void setShareMode(bool on);
[[nodiscard]] bool getShareMode();

enum class ShareType { Default = 0, Shared = 1, Exclusive = 2 };

/// Keeps trying a busy file for ten pauses. platform::lastError() explains a failure.
[[nodiscard]] std::optional<platform::File> openShare(std::string_view path, platform::Access access, ShareType type,
                                                      platform::Create create = platform::Create::Never);
void closeShare(std::optional<platform::File>& file);

/// Keeps trying for as many pauses of 50 units as there are retries.
[[nodiscard]] bool lockShare(platform::File& file, std::int64_t offset, std::int64_t length, int retries);
bool unlockShare(platform::File& file, std::int64_t offset, std::int64_t length);

/// Sleeps 0.2 ms a unit.
void sys_delay(int units);

}  // namespace core
