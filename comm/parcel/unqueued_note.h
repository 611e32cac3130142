#pragma once

// The note that a received answer is in the receive folder under its final name while its row is not yet written
// (account/leftovers.h, kUnqueuedAnswerNote). Storing an answer, in this order:
// 1. the note, written and synced;          a stop here leaves a note of no file, which the next session removes
// 2. the answer renamed to its name;        a stop here leaves a file that no row names, and its note: the next
//                                           session removes both, and the bank, which heard nothing, sends the
//                                           answer again
// 3. the row;                               the commit point
// 4. the note removed;                      a stop here leaves a note of a file that a row names: the next session
//                                           keeps the file and removes the note
// The start's sweep does the same for old notes, but for an answer that the session's ledger holds in doubt.
// This is for a bank that forgets an answer only once its row is written, as over TCP/IP. A modem line's bank has a
// file for delivered once it is whole, so its files take no note (comm/modem/file_receiver.cpp).

#include <string_view>

namespace parcel {

/// Step 1. False when the note is not on the disk. The folder ends with a separator.
[[nodiscard]] bool noteUnqueued(std::string_view folder, std::string_view name);

/// Step 4: a row names the answer now.
void settleUnqueued(std::string_view folder, std::string_view name);

/// No row will name the answer: it goes, and then its note. For an answer that this session noted and renamed.
void dropUnqueued(std::string_view folder, std::string_view name);

}  // namespace parcel
