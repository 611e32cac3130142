#pragma once

#include "shell/login/credentials.h"

#include <optional>
#include <string_view>

namespace shell {

/// Whether a person may be asked when the offered name and password are not right.
enum class Asking { Allowed, Never };

/// Opens the user folder and logs a person in: silently when `offered` is right, otherwise by asking. Gives the name
/// and password that were accepted; nothing when the user gave up, when nobody may be asked, or when a message told
/// why it cannot be done.
[[nodiscard]] std::optional<Credentials> logIn(std::string_view profile, const Credentials& offered,
                                               Asking asking = Asking::Allowed);

}  // namespace shell
