#pragma once

// An order and the bank's answers to it share the identifier that the bank gave the order.

#include "documents/lists/opening.h"

namespace docdesk {

struct RelatedDocument {
    account::QueueBase base{};
    DocumentToView document;
};

/// The documents of the other direction than `asking` with that identifier, in the working queue and the archives.
[[nodiscard]] std::vector<RelatedDocument> getParentDocList(std::string_view bankId, account::QueueBase asking);

/// Opens the document related to the table's current row or, of several, lets the user choose.
void showParent(core::DTable& table, account::QueueBase asking);

}  // namespace docdesk
