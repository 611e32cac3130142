#pragma once

// The door through which other libraries reach the lists; see contracts/document_lists.h.

#include "contracts/document_lists.h"

namespace docdesk {

EXPORTED contracts::StdEntryTable* _GET_ENTRY();
EXPORTED contracts::std_control* _getCurrentSTD();
EXPORTED void _VISIBLE_TOOLS(bool visible);

}  // namespace docdesk
