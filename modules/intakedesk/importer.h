#pragma once

// Brings the documents of other programs into the outgoing queue: docs/formats/import.md.
// The caller checks the right and holds the import lock.

#include "kernel/data/taskfile/simple_record.h"

namespace intakedesk {

/// The section of the plug-in list, and of the user's settings.
inline constexpr char kImportSection[] = "Import";

/// Runs the plug-in that a record of the list describes, and tells the user how it went.
void importByHand(core::SimpleRecord& plugin);

/// Runs the plug-ins that are marked for it. Nobody may be there to answer a box, so their troubles go to the import
/// log; only the closing message is shown.
void importAutomatically();

}  // namespace intakedesk
