#pragma once

#include <functional>

namespace core {
class DTable;
}

namespace linkdesk {

/// Gathers the read receipts that await sending into one document of the outgoing queue. `code` is to sign and encrypt
/// the table's current row. Unless the row is ready afterwards, the document is dropped and the receipts wait on.
void queueReadReceipts(const std::function<void(core::DTable& outgoing)>& code);

}  // namespace linkdesk
