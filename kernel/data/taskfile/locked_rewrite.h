#pragma once

// A file that workstations share under a byte lock of its own cannot be replaced by a rename: the lock would stay
// with the old file, and a workstation waiting for it would then read bytes that are no longer the file's. Such a
// file keeps its identity and is rewritten in place, from a whole copy beside it (NAME~new), under its lock, which
// is taken whatever the share mode, as the unattended session is another process of this very workstation:
//
// 1. the new bytes go whole into a draft, .~draft-NAME~new, synced, and are renamed to the copy, the folder synced;
//                                                         a crash here leaves the old file, and perhaps the draft,
//                                                         which the next holder of the lock removes
// 2. the file is rewritten in place and synced;           a crash here leaves the copy, from which the next holder
//                                                         of the lock finishes the rewrite
// 3. the copy is deleted;                                 a copy that a power cut brings back holds what the file
//                                                         holds already
//
// A write that fails in step 2 puts the old bytes back and syncs them, then deletes the copy and syncs the folder,
// so that no power cut brings back a copy of a change that was answered as failed; when that cannot be done, the
// copy is replaced by one of the old bytes. So whoever holds the lock finds the old bytes or the new, never a mix.
// Steps 1 to 3 run under a second byte, the one after the lock, which a reader that cannot have the lock takes for
// its one read (readBesideRewrite): it reads the copy when a rewrite was cut short, else the file, and no rewrite
// can begin or end within that read.

#include "platform/os/file.h"

#include <string>
#include <string_view>

namespace core {

/// The copy that a rewrite of the file leaves while it is under way.
[[nodiscard]] std::string rewriteCopyOf(std::string_view path);

/// Whether a rewrite of the file was cut short.
[[nodiscard]] bool rewriteCutShort(std::string_view path);

/// The whole text that a rewrite under way or cut short gives the file; nothing when there is none.
[[nodiscard]] std::optional<std::string> rewriteCopyText(std::string_view path);

/// Takes the lock of a file rewritten so, one try; false when somebody else holds it.
[[nodiscard]] bool tryLockForRewrite(platform::File& file);

/// The same, with the retries of a record file's lock.
[[nodiscard]] bool lockForRewrite(platform::File& file);
bool unlockForRewrite(platform::File& file);

/// For a reader while another holds the file's lock: the whole text of the file, waiting out a rewrite under way.
/// Nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> readBesideRewrite(platform::File& file, std::string_view path);

/// Under the file's lock: finishes a rewrite that was cut short, if any, and removes what a crash left of one.
/// False when one was and cannot be finished.
[[nodiscard]] bool finishRewrite(platform::File& file, std::string_view path);

/// Under the file's lock: turns its bytes, `before`, into `after`. False, with the old bytes, when a write fails.
[[nodiscard]] bool rewrite(platform::File& file, std::string_view path, std::string_view before,
                           std::string_view after);

}  // namespace core
