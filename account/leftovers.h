#pragma once

// What a crash leaves behind, and the sweep at the next start that removes it. A document is written before its row,
// and its old text and signed copy are deleted after the row moved off them (account/queued_document.h); a file is
// replaced through a draft beside it. So a stop in between leaves files that no row names, and drafts: nothing that
// any row will send, but signed plain text and documents that nobody sees.

#include <ctime>

namespace account {

/// Removes from this user's send folder, and from the folders of its archives, every file that no row of any user's
/// queues or archives names; from the receive folder, which also holds what the bank's archives unpacked, only the
/// decoded copies and scratch files that no row names; and the drafts of whole-file replacements there, in DATA and
/// in the user folder. A second workstation on the same data folder may be saving meanwhile, so only files last changed
/// before `startedAt` go, and none that a process holds open; and nothing goes from the exchange folders when a queue
/// cannot be read. Call it after the login, with the time at which the program started. Gives the number removed.
int sweepLeftovers(std::time_t startedAt);

}  // namespace account
