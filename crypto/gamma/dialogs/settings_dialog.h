#pragma once

#include "platform/os/encoding.h"

class QWidget;

namespace sealgamma {

/// TsetCPC: the signatures of section KeyCPC and the name of the bank's key. Changes are saved only by a user with
/// the right to the settings while no other edits them.
void editSettings(const WinText& caption, QWidget* mainWindow);

}  // namespace sealgamma
