#pragma once

#include "documents/lists/related_documents.h"
#include "kernel/data/tables/memory/memory_table.h"

#include <QDialog>

namespace docdesk {

/// Lists related documents by their comments; it stays open while the user views them.
class TDocListForm : public QDialog {
public:
    /// The documents must outlive the window.
    TDocListForm(const std::vector<RelatedDocument>& documents, std::function<void(const RelatedDocument&)> view);

private:
    core::MemoryTable table_;
};

}  // namespace docdesk
