#pragma once

// What a crash leaves behind, and the sweep at the next start that removes it. A document is written before its row,
// and its old text and signed copy are deleted after the row moved off them (account/queued_document.h); a file is
// replaced through a draft beside it. So a stop in between leaves files that no row names, and drafts: nothing that
// any row will send, but signed plain text and documents that nobody sees.
//
// Other workstations share the folders and go on working while the sweep runs, so the sweep
// 1. lists each folder and reads the time of the folder's own clock (the server's, on a shared disk) from a probe;
// 2. reads every base of every user and of their archives, with the archives' registers, until one reading finds
//    every base as it was when its rows were read, so that it saw all of them at one moment; it sweeps nothing at
//    all while a move note is in any user folder, before or after that reading, or when a base or a register does
//    not read to its end;
// 3. removes only files of the listing that the reading did not name, nor a letter that a row names (the
//    certificate requests beside it), that the queues' own naming makes, that were last changed a margin before the
//    folder's time, and that no process holds open; each on its own checks, one after another.
// A file that a save or a move is writing, or that was written a moment before its row, is new by the folder's
// clock or held open; a document that moves between bases is named in one of them at every moment, or its note is
// there. The margin guards only the files of saves under way; what a row names is kept by the row.
//
// The sweep reads the bases' files itself, a piece at a time, and of each record only its deletion flag and the
// columns that name files: so it opens no table of the process, and may run on a thread of its own while the
// windows work on theirs. Stopped anywhere, it leaves every file that it had not removed yet, and nothing half done.

#include <chrono>
#include <string_view>
#include <thread>

namespace account {

/// Files this much older than the folder's clock can be no part of a save or a move still under way.
inline constexpr std::chrono::seconds kLeftoverAge = std::chrono::hours(1);

/// A received answer's note in the receive folder, this and the answer's name: the answer is there under that name
/// and its row is not yet written. A session writes it (synced) before the answer takes the name and removes it once
/// a row names the answer. A stop in between leaves the note; the next session, or the sweep below, then removes the
/// answer unless a row names it, for the bank sends again what it was never told of. The files that archives
/// unpacked there, which no row names either, have no note. No name that the queues keep is as long as this one
/// and a letter more.
inline constexpr std::string_view kUnqueuedAnswerNote = ".~unqueued-";

/// Removes from this user's send folder, and from the folders of its archives, the queue's own files (documents of
/// the counter's names, signed copies and scratch files) that no row of any user's queues or archives names; from
/// the receive folder, which also holds what the bank's archives unpacked, only the decoded copies and scratch
/// files of documents that a row names; and the drafts of whole-file replacements there, in DATA and in the user
/// folder, but for those of a key carrier, which only the carrier's own settling touches; and the answers of the
/// receive folder's notes (see above) that no row names. Only what is older than
/// `age` by each folder's clock goes (see above), and nothing when a base cannot be read whole. Call it after the
/// login. Gives the number removed.
int sweepLeftovers(std::chrono::seconds age = kLeftoverAge);

/// The same sweep on a thread of its own, for a start that somebody waits on. It takes where to look from the
/// logged-in user on the thread that makes it, and calls no window. Destroyed before its end, it stops at its next
/// step, before the next piece of a base that it reads or the next file that it removes, and waits for that.
class LeftoverSweep {
public:
    explicit LeftoverSweep(std::chrono::seconds age = kLeftoverAge);
    LeftoverSweep(const LeftoverSweep&) = delete;
    LeftoverSweep& operator=(const LeftoverSweep&) = delete;

    /// Asks it to stop at its next step, and returns at once.
    void stop() { thread_.request_stop(); }

    /// Waits for its end. The number removed.
    int wait();

private:
    int removed_ = 0;
    std::jthread thread_;
};

/// Settles the key carriers that the signatures of every user name (key `carrierKey` of the records of section
/// `keySection` of each zbr.ini, in cp866 or in cp1251, as each module keeps it), and the floppy: a password change
/// or a key change that a stop cut short after its note is finished, one cut short before it leaves its keys as they
/// were, and the drafts go (platform/certs/carrier_change.h). Tokens wait for their next use. Call it at start,
/// before anything copies or lists a carrier.
void settleKeyCarriers(std::string_view keySection, std::string_view carrierKey);

}  // namespace account
