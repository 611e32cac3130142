#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

/// Lists the installation's user folders with their payers, and gives the name of the chosen one.
[[nodiscard]] std::optional<std::string> chooseUser();

/// Ends the program so that it starts again for that folder; without a name, the user chooses one.
void relogin(std::string_view profile);

}  // namespace shell
