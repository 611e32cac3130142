#pragma once

namespace contracts {
class StdControlTable;
}

namespace linkdesk {

/// Shows the exchange journal until the user closes it. While another workstation uses it, nothing can be deleted.
void showJournal(contracts::StdControlTable& controls);

}  // namespace linkdesk
