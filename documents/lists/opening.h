#pragma once

// Shows and prints one document: through the library that serves its type, or through the type's own scripts.

#include "account/queue_bases.h"
#include "view/document_hooks.h"

#include <optional>

namespace docdesk {

struct DocumentToView {
    int type = 0;
    std::string fileName;  ///< Empty creates a document.
    std::string folder;
    std::string comment;
};

/// Whether a special view may change the comment of the row on which the table stands.
enum class WriteBack { Never, Comment };

/// False, after a message, for a type that needs a special view and names none.
[[nodiscard]] bool checkViewable(int type);

/// Editing is as the caller has set it. `table` is what a special view gets.
wxf::ShowResult viewDocument(const DocumentToView& document, core::DTable& table, WriteBack writeBack);

/// Adds the row's document to the open batch. False, in silence, for one that has no file, library or script.
bool printDocument(core::DTable& table, std::string_view folder, account::QueueBase base, std::string_view outputPath,
                   const wxf::AddFile& addFile, const wxf::IsCancelled& isCancelled);

}  // namespace docdesk
