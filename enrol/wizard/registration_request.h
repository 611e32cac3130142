#pragma once

// The wizard's request to the bank: one registration message over what the data module holds, carried with the
// certificate requests in a letter to the bank's administrator and queued as a document of its own type.

#include "enrol/wizard/data_module.h"
#include "enrol/wizard/page.h"

#include <optional>
#include <string>

namespace enrolwizard {

inline constexpr int kRegistrationLetterType = 264;

/// The message for the mode; nothing, after "Не найден запрос на серитфикат !", when a signature or a role has no
/// certificate request. A request's `pathReq` is its stored path, in the Windows code page.
[[nodiscard]] std::optional<std::string> registrationRequestXml(const Tdm& module, WizardMode mode);

/// The comment of the queued letter, in the DOS code page; `names` are the common names of its requests.
[[nodiscard]] std::string registrationComment(WizardMode mode, const WinText& names);

/// Writes the letter into the send folder and queues it; then the working copy of the keys replaces the key section
/// of the settings. A letter that lacks a request file is not written, and nothing is queued. False when nothing was
/// queued: after a message, or silently when the send folder has no free name. A letter that the queue refused stays
/// in the send folder.
bool sendRegistrationRequest(Tdm& module, WizardMode mode);

}  // namespace enrolwizard
