#pragma once

namespace core {
class DTable;
}

namespace shell {

/// Shows who created, changed, signed and sent the queue's current document.
void showDocumentInfo(core::DTable& queue);

}  // namespace shell
