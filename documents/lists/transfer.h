#pragma once

// Copies and moves documents between queues and archives. Whatever fails, a document stays whole in one list: its
// files are copied first, then the row is inserted, then the old row is deleted, and the old files go last. A crash
// between the rows leaves a note that the next open of the queues settles (account/move_notes.h).

#include "contracts/document_lists.h"

namespace docdesk {

bool copyDocs(const contracts::ModuleEntry& target, contracts::Transfer transfer, const contracts::DocumentWalk& walk);

[[nodiscard]] contracts::CopiedFile copyDocFile(std::string_view sourceFolder, std::string_view targetFolder,
                                                contracts::Transfer transfer, std::string_view fileName,
                                                std::string_view newName);

}  // namespace docdesk
