#pragma once

#include "platform/os/encoding.h"

class QWidget;

namespace sealalpha {

/// Shows the signatures, their carriers and certificates, and the bank's certificate, modally. They can be saved
/// by a user who has the right, while no other is editing them; the lock slot that sees to that is left for the
/// caller to release.
void editSettings(const WinText& caption, QWidget* owner);

}  // namespace sealalpha
