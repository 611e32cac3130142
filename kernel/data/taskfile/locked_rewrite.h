#pragma once

// A file that workstations share under a byte lock of its own cannot be replaced by a rename: the lock would stay
// with the old file, and a workstation waiting for it would then read bytes that are no longer the file's. Such a
// file keeps its identity and is rewritten in place, from a whole copy beside it (NAME~new), under its lock:
//
// 1. the new bytes go whole into the copy, synced (AtomicFile);  a crash here leaves the old file
// 2. the file is rewritten in place and synced;                 a crash here leaves the copy, from which the next
//                                                               holder of the lock finishes the rewrite
// 3. the copy is deleted;                                       a copy that a power cut brings back holds what the
//                                                               file holds already
//
// So whoever holds the lock finds the old bytes or the new, never a mix.

#include "platform/os/file.h"

#include <string>
#include <string_view>

namespace core {

/// The copy that a rewrite of the file leaves while it is under way.
[[nodiscard]] std::string rewriteCopyOf(std::string_view path);

/// Whether a rewrite of the file was cut short.
[[nodiscard]] bool rewriteCutShort(std::string_view path);

/// Under the file's lock: finishes a rewrite that was cut short, if any. False when one was and cannot be finished.
[[nodiscard]] bool finishRewrite(platform::File& file, std::string_view path);

/// Under the file's lock: turns its bytes, `before`, into `after`. False, with the old bytes, when a write fails.
[[nodiscard]] bool rewrite(platform::File& file, std::string_view path, std::string_view before,
                           std::string_view after);

}  // namespace core
