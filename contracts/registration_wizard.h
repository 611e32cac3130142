#pragma once

// What the registration wizard exports: its four wizards as menu commands, and the run behind them.

#include "contracts/commands.h"

namespace contracts {

inline constexpr char kRegistrationWizard[] = "enrolwizard.dll";

// Switch to new cryptographic keys, certificate request, connection of a new organisation, scheduled key change.
inline constexpr MenuCommandExport kStartNewKeys{"_START"};
inline constexpr MenuCommandExport kStartCertificateRequest{"_START_1"};
inline constexpr MenuCommandExport kStartNewOrganisation{"_START_2"};
inline constexpr MenuCommandExport kStartScheduledKeyChange{"_START_3"};

/// Runs the wizard of that mode (0 to 3, as the commands above) over the main window: 1 when it ended with Done,
/// 0 when it was left or could not start.
inline constexpr core::Export<int(int mode)> kRunWizard{"runWizard"};

}  // namespace contracts
