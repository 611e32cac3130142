#pragma once

#include <string_view>

namespace shell {

/// Shows an administrator everybody's rights; anybody else can only change their own password.
void editRights(std::string_view caption);

}  // namespace shell
