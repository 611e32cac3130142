#pragma once

#include "platform/os/encoding.h"

namespace sealbeta {

/// TSet_MP: the signatures of section KeyMP with their key folders and certificates; new keys and their requests.
/// Changes are saved only by a user with the right to the settings while no other edits them.
void editSettings(const WinText& caption);

}  // namespace sealbeta
