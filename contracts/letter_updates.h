#pragma once

// What the start asks of the letters' library before anything reads the data folder.

#include "kernel/data/binding/export.h"

#include <string_view>

namespace contracts {

inline constexpr char kLetterLibrary[] = "letterdesk.dll";

/// Finishes or takes back every install of a letter's updates that a stop cut short, whether or not the letter is
/// read again.
inline constexpr core::Export<void()> kSettleUpdates{"_SETTLE_UPDATES"};

/// Exported by a document type's library whose reading of a document may install something: the lists call it with
/// the document's file before its row goes, deleted or moved, so that an install that a stop cut short is finished or
/// taken back while its document still names it. One that cannot be settled now is left to the next start.
inline constexpr core::Export<void(std::string_view path)> kSettleDocument{"_SETTLE_DOC"};

}  // namespace contracts
