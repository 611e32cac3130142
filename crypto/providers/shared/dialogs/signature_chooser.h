#pragma once

// TfUser: one of the signatures that have a role, for an operation that needs a signer.

#include "platform/os/encoding.h"

#include <optional>
#include <string_view>

class QString;

namespace providers {

/// Offers the names of the key section's records whose role is not 0, in section order, the first chosen. Nothing
/// when cancelled, and after "Нет ни одной действительной подписи" when there is none.
[[nodiscard]] std::optional<WinText> chooseSignature(std::string_view keySection, const QString& caption);

}  // namespace providers
