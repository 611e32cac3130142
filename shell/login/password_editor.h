#pragma once

#include <optional>
#include <string>

class QLineEdit;

namespace shell {

enum class PasswordForm { NewPerson = 0, Own = 1, Anothers = 2 };

struct PasswordAnswer {
    std::string nameOrOldPassword;  ///< Of a new person, or for one's own password.
    std::string password;
};

/// Asks for a password twice. Nothing when cancelled.
[[nodiscard]] std::optional<PasswordAnswer> askPassword(PasswordForm form);

/// Shows asterisks, and takes no more than a password can hold.
[[nodiscard]] QLineEdit* makePasswordField();

}  // namespace shell
