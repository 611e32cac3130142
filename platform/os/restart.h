#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Replaces this process by a fresh run of the same executable; it returns only when that fails. A short secret
/// travels through an inherited pipe, so that neither the command line nor the environment shows it.
void restartProgram(const std::vector<std::string>& arguments, std::optional<std::string_view> secret);

/// The secret that the previous run handed over. It can be taken once.
[[nodiscard]] std::optional<std::string> takeRestartSecret();

}  // namespace platform
