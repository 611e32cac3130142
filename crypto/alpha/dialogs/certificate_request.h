#pragma once

// A certificate request for a signature's key, from the settings dialog: kept, copied, handed to a program and, as a
// rule, sent to the bank's administrator in a letter, as DATA\mespro.ini says.

#include "kernel/data/taskfile/simple_record.h"
#include "platform/os/encoding.h"

namespace sealalpha {

inline constexpr int kLetterNotQueued = 1000;

/// The key library's code; 1000 when the letter could not be queued; 0 also when the user stopped.
[[nodiscard]] int makeCertificateRequest(const core::SimpleRecord& signature, const WinText& password, int signNumber);

/// A new key beside the current one, and a request for its certificate vouched for by the current certificate. True
/// when the request went out and the signature's record names the new key.
[[nodiscard]] bool planKeyChange(core::SimpleRecord& signature, int signNumber);

}  // namespace sealalpha
