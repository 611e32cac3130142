#pragma once

#include "shell/login/credentials.h"

#include <functional>
#include <optional>
#include <vector>

namespace shell {

/// Shows the login window until `accepts` agrees or the user cancels. `lastName`, if any, is preselected.
[[nodiscard]] std::optional<Credentials> askLogin(std::vector<std::string> names, const std::string& lastName,
                                                  const std::function<bool(const Credentials&)>& accepts);

}  // namespace shell
