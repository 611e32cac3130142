#pragma once

// A change of several files of a carrier in a folder as one step, which a crash, a failing disk or a power cut cannot
// leave half done, so that the keys of a carrier never end up under two passwords:
// 1. each new file is written beside its target as a draft, synced;  a crash here leaves drafts that no note names
// 2. a note naming every draft and its target, synced;               the commit point
// 3. each draft is renamed over its target, each rename synced;      a crash here leaves the note and some drafts
// 4. the note is removed.
// The next use of the carrier (settleCarrier, which every listing of its files calls, and every start of the program
// for the carriers that the signatures name) renames what the note still names and then removes every draft in the
// folder, so that no copy of a secret key under a password that was never confirmed stays there. A change holds the
// carrier from before its first draft to its end, by a byte lock on a file beside the keys that is made for it and
// never removed; a settlement that finds it held leaves everything be. A token renames nothing: its drafts and note lie
// in the directory kTokenChangeFolder below the carrier, and step 3 writes each target from its draft and then removes
// the draft.

#include "platform/certs/code.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::certs {

/// On a token, where a change keeps its drafts and its note; a listing of the carrier that shows it calls for
/// settleCarrier().
inline constexpr std::string_view kTokenChangeFolder = "df00";

struct FileChange {
    std::string target;  ///< A stored path below the folder, as carrierFiles() gives it.
    std::string bytes;
};

/// Ok once the note is down: every file is changed, or a rename that failed is left to the next settleCarrier, which
/// finishes it; a note that failed to write and cannot be taken back counts as down. WriteFailed for a failure before
/// the note, which leaves every file as it was, and for a carrier that another process holds beyond a moment.
[[nodiscard]] Code changeCarrierFiles(const std::string& folder, const std::vector<FileChange>& changes);

/// Finishes a change that its note names and removes every draft of the folder and of the folder of older keys.
/// A folder that another process is changing is left alone. On a token it logs in, so call it there only once a
/// listing has shown kTokenChangeFolder.
void settleCarrier(const std::string& folder);

/// The same for a carrier path as the settings keep it (made absolute by the caller): on the floppy its folders
/// in the installation and in the shared floppy of earlier versions. A token path is passed over, since settling
/// there asks for the PIN; its next use settles it. For the start, so that a reserve copy, a key list or any reader
/// of the folder never meets a change that a stop cut short.
void settleCarrierPath(std::string_view carrierPath);

}  // namespace platform::certs
