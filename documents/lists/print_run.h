#pragma once

#include "contracts/document_lists.h"

namespace docdesk {

/// Prints the list's selected documents as one batch, and shows its preview. `onPrinted` may be empty.
bool printRecords(contracts::DocumentList& list, std::string_view folder, account::QueueBase base,
                  const std::function<void()>& onPrinted);

/// Whether the user has cancelled the latest run. A press of the batch's cancel button is confirmed here.
EXPORTED bool _PRINT_CANCEL();

}  // namespace docdesk
