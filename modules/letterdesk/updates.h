#pragma once

// Files that the bank sends for the data folder. Update scripts, processing scripts and the rights base all live
// there, so whoever can get a file installed commands the workstation.

#include <string>

namespace core {
class DTable;
}

namespace letterdesk {

class LetterBox;

/// InstallingElsewhere: another workstation holds the letter while it installs it; nothing went wrong.
enum class UpdateResult { NothingToInstall, Installed, Untrusted, Failed, InstallingElsewhere };

/// Installs the updates of the letter at `path`, on whose row `queue` stands, and marks them in its file; `letter` is
/// what the caller read of it. Only a letter of the incoming queue that the bank signed is trusted. Every target is
/// checked and every file written beside its target before the first is replaced, and a failure puts back those
/// replaced. An install that a stop cut short is first finished or taken back, so none is done twice.
[[nodiscard]] UpdateResult installUpdates(core::DTable& queue, const std::string& path, const LetterBox& letter);

/// Before the letter at `path` goes: an install of its updates that a stop cut short is finished or taken back, so that
/// DATA\ is as its journal says; nothing new is installed. False when one is left, held elsewhere or not settled now.
bool settleUpdates(const std::string& path);

/// For the user; empty when nothing went wrong.
[[nodiscard]] std::string complaintAbout(UpdateResult result);

}  // namespace letterdesk
