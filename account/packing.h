#pragma once

// Drops the deleted rows of queue bases when the user's work ends. Private to the library.

namespace account {

/// Forgets the marks of packQuery and says whether new ones count.
void resetPacking(bool autoPack);

/// The library's own tables must be closed: a base that is open anywhere is left as it is.
void packMarkedBases();

}  // namespace account
