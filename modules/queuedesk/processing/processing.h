#pragma once

// Takes received documents through their types' handlers, and then deletes, keeps or files them.

namespace contracts {
class DocumentList;
}

namespace queuedesk {

void processSelected(contracts::DocumentList& list);

/// The decoded documents of the types that autoproc.ini lists. Leaves the incoming queue closed.
void processAutomatically();

}  // namespace queuedesk
