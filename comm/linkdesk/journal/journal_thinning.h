#pragma once

namespace account {
class ProtTable;
}

namespace core {
class MarkedPositions;
}

namespace linkdesk {

/// Deletes the marked records but the first, and leaves one record of kind Deleted for each run of them. Positions
/// change. The caller holds LockSlot::JournalUse. False after showing a failure.
bool thinJournal(account::ProtTable& journal, const core::MarkedPositions& marked);

}  // namespace linkdesk
