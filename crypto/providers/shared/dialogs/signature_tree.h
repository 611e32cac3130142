#pragma once

// The list of signatures in a settings dialog, over the dialog's working copy of the key section: an entry for each
// named record, with its role's picture.

#include "kernel/data/taskfile/simple_section.h"

#include <QString>

class QTreeWidget;

namespace providers {

class SignatureTree {
public:
    /// Lists the named records under a column of that title.
    SignatureTree(QTreeWidget& tree, core::SimpleSection& records, const QString& title);

    /// The focused entry's record; null when none is focused.
    [[nodiscard]] core::SimpleRecord* focused();

    [[nodiscard]] bool lists(const QString& name) const;

    /// Adds the record and its entry, and focuses it.
    void append(core::SimpleRecord record);

    /// Drops the focused entry and its record.
    void removeFocused();

    /// Shows the focused record's role anew.
    void refreshFocused();

private:
    void addEntry(const core::SimpleRecord& record);
    [[nodiscard]] int focusedIndex() const;

    QTreeWidget& tree_;
    core::SimpleSection& records_;
};

}  // namespace providers
