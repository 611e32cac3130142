#pragma once

// TfKey: names a new key and sets its password, changes a key's password, or asks for the password of a key.

#include <QString>
#include <optional>

class QWidget;

namespace providers {

enum class KeyFormMode { NewKey = 0, ChangePassword = 1, EnterPassword = 2 };

inline constexpr int kShortestPassword = 6;
inline constexpr int kLongestKeyName = 64;

struct KeyFormValues {
    QString name;
    QString oldPassword;  ///< what the key store is to check; the form does not
    QString newPassword;
};

enum class PasswordComplaint { None, Differs, TooShort };

/// What the form has against the typed passwords before it closes.
[[nodiscard]] PasswordComplaint judgePasswords(KeyFormMode mode, const QString& newPassword, const QString& repeated);

/// Modal over the current window; nothing when cancelled. The name is shown, and kept, in the modes that do not
/// make a key.
[[nodiscard]] std::optional<KeyFormValues> runKeyForm(KeyFormMode mode, const QString& name = {});

}  // namespace providers
