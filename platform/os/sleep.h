#pragma once

#include <chrono>
#include <functional>

namespace platform {

void sleepFor(std::chrono::microseconds duration);

/// Repeats a file operation, sleeping in between, while it fails with FileError::Busy and the patience lasts.
bool retryWhileBusy(std::chrono::microseconds patience, const std::function<bool()>& attempt);

}  // namespace platform
