#pragma once

// Files that the bank sends for the data folder. Update scripts, processing scripts and the rights base all live
// there, so whoever can get a file installed commands the workstation.

#include <string>

namespace core {
class DTable;
}

namespace letterdesk {

class LetterBox;

enum class UpdateResult { NothingToInstall, Installed, Untrusted, Failed };

/// Installs the updates of the letter at `path`, on whose row `queue` stands, and marks them in its file.
/// Only a letter of the incoming queue that the bank signed is trusted. No file is replaced before all of them have
/// been decoded and written beside their targets.
[[nodiscard]] UpdateResult installUpdates(core::DTable& queue, const std::string& path, const LetterBox& letter);

/// For the user; empty when nothing went wrong.
[[nodiscard]] std::string complaintAbout(UpdateResult result);

}  // namespace letterdesk
