#pragma once

// What the start asks of the letters' library before anything reads the data folder.

#include "kernel/data/binding/export.h"

namespace contracts {

inline constexpr char kLetterLibrary[] = "letterdesk.dll";

/// Finishes or takes back every install of a letter's updates that a stop cut short, whether or not the letter is
/// read again.
inline constexpr core::Export<void()> kSettleUpdates{"_SETTLE_UPDATES"};

}  // namespace contracts
