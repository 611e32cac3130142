#pragma once

// TfKeyNew: who owns a signature key, the word that blocks it at the bank, and its password.

#include "platform/os/encoding.h"

#include <optional>

namespace enrolwizard {

enum class KeyOwnerForm {
    NewKey,    ///< every input, the password twice
    Password,  ///< the owner fixed, the password once
};

struct KeyOwner {
    WinText name;  ///< surname, first name and patronymic, joined by single blanks
    WinText password;
    WinText blockWord;
};

/// What the owner's inputs hold, as typed.
struct KeyOwnerInput {
    WinText surname, firstName, patronymic;
    WinText blockWord;
    WinText password, repeated;
    /// The typed password held a character that the Windows code page lacks, which the text above no longer has.
    bool passwordLostCharacters = false;
};

enum class KeyOwnerInputField { None, Surname, BlockWord, Password };

/// Why "Ввод" keeps the dialog open, and where the cursor goes; no text when it may close.
struct KeyOwnerComplaint {
    WinText text;
    bool information = false;  ///< told as a message, not as an error
    KeyOwnerInputField focus = KeyOwnerInputField::None;
};

inline constexpr int kShortestKeyPassword = 6;
inline constexpr std::size_t kLongestOwnerName = 64;

/// Without the blanks before and after it.
[[nodiscard]] WinText withoutOuterBlanks(const WinText& text);

/// The trimmed parts joined by single blanks, also around an empty one.
[[nodiscard]] WinText ownerName(const KeyOwnerInput& input);

[[nodiscard]] std::optional<KeyOwnerComplaint> checkKeyOwner(const KeyOwnerInput& input, KeyOwnerForm form);

/// Modal; nothing when cancelled. The password form shows the first three words of `name` and gives it back.
[[nodiscard]] std::optional<KeyOwner> askKeyOwner(const WinText& name, KeyOwnerForm form);

}  // namespace enrolwizard
