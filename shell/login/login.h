#pragma once

#include "shell/login/credentials.h"

#include <optional>
#include <string_view>

namespace shell {

/// Opens the user folder and logs a person in: silently when `offered` is right, otherwise by asking. Gives the name
/// and password that were accepted; nothing when the user gave up or a message told why it cannot be done.
[[nodiscard]] std::optional<Credentials> logIn(std::string_view profile, const Credentials& offered);

}  // namespace shell
