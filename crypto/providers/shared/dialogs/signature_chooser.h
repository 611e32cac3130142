#pragma once

// TfUser: one of the signatures of a key section that have a role.

#include "platform/os/encoding.h"

#include <QString>
#include <optional>

namespace providers {

/// Modal; nothing when cancelled, or after a message when no signature has a role.
[[nodiscard]] std::optional<WinText> chooseSignature(std::string_view keySection,
                                                     const QString& caption = "Выбор ключевого носителя");

}  // namespace providers
