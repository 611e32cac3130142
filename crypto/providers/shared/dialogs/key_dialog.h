#pragma once

// TfKey in the terms of a signature's key: the owner and the passwords in the Windows code page.

#include "platform/os/encoding.h"

#include <optional>

namespace providers {

/// The numbers of KeyFormMode.
enum class KeyDialogMode {
    NewKey = 0,        ///< the owner's name, a new password and its repetition
    Change = 1,        ///< the name fixed; the previous password, a new one and its repetition
    PasswordOnly = 2,  ///< the name fixed; the password
};

struct KeyEntry {
    WinText name;
    WinText password;     ///< the previous one, when changing
    WinText newPassword;  ///< when changing
};

/// runKeyForm(): modal over the current window; nothing when cancelled. A new password must be repeated, and be long
/// enough.
[[nodiscard]] std::optional<KeyEntry> askKeyEntry(KeyDialogMode mode, const WinText& name = {});

}  // namespace providers
