#pragma once

// TfError: what the certificate layer answered, and at which step.

#include "crypto/providers/shared/messages.h"
#include "platform/certs/code.h"
#include "platform/os/encoding.h"

namespace sealbeta {

/// Shows the window modally, unless the run is silent.
void showMesproError(platform::certs::Code code, const WinText& step,
                     providers::Attendance attendance = providers::Attendance::Interactive);

/// The text that the window's "I" button saves for the developers.
[[nodiscard]] std::string debugInformation(platform::certs::Code code, const WinText& step);

}  // namespace sealbeta
