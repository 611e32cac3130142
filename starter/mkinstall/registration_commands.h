#pragma once

#include <string>

namespace starter {

/// The modes of the registration wizard, as flags. Each works on its own keys: all of them on those of sealalpha's key
/// section, and the switch to new keys on none, for it makes them.
enum WizardMode : unsigned {
    kSwitchToNewKeys = 1U << 0,
    kCertificateRequest = 1U << 1,
    kNewOrganisation = 1U << 2,
    kScheduledKeyChange = 1U << 3,
};
using WizardModes = unsigned;
inline constexpr WizardModes kNoWizardMode = 0;
inline constexpr WizardModes kEveryWizardMode =
    kSwitchToNewKeys | kCertificateRequest | kNewOrganisation | kScheduledKeyChange;

/// Puts the registration commands in the installation's menus: these modes of the registration wizard under
/// "Настройки", beside the settings of the keys, and the wizard's letter (whose making is the switch to new keys) and
/// the classic request maker's as a group of the documents that "Создать" makes. Nothing without a mode.
void offerRegistration(const std::string& root, WizardModes modes);

}  // namespace starter
