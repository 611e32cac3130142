#pragma once

#include "platform/os/encoding.h"

class QWidget;

namespace sealdelta {

/// TSet_CPR: the signatures of section KeyCPR with their profiles, and the subject of the bank's certificate.
/// Changes are saved only by a user with the right to the settings while no other edits them.
void editSettings(const WinText& caption, QWidget* mainWindow);

}  // namespace sealdelta
