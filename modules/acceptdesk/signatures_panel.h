#pragma once

#include "modules/acceptdesk/decisions.h"

#include <optional>

class QWidget;

namespace acceptdesk {

/// What passes between the caller of a view and the panel in it.
struct Choice {
    Role offered = Role::None;          ///< The decision that the user may reverse, if any.
    std::optional<std::string> reason;  ///< Set once he has; empty for a cancelled refusal.
};

/// Adds the signers' names below a document's form, and the button that `choice` offers, which closes the form.
/// `choice` must outlive the form.
void addSignaturesPanel(QWidget& form, std::string_view sign1, std::string_view sign2, Choice& choice);

}  // namespace acceptdesk
