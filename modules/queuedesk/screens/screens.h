#pragma once

// The five screens. Each function adds one to the tree, and is false when its list cannot be made.

#include "contracts/screen_module.h"

namespace queuedesk {

bool installPreparationScreen(contracts::RegistrationTable& shell);
bool installSentScreen(contracts::RegistrationTable& shell);
bool installAnswersScreen(contracts::RegistrationTable& shell);
bool installArchiveScreen(contracts::RegistrationTable& shell, contracts::Origin side);

/// Reads the page of the preparation screen again, if that screen is shown.
void refreshPreparationScreen();

/// Changes the row on which the outgoing queue stands, unless it has left the preparation. A failed write is shown.
bool changePreparedDocument(int type, std::string_view comment);

}  // namespace queuedesk
