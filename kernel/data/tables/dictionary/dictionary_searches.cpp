// The structure and segment searches, which keep what they read.

#include "kernel/data/tables/dictionary/dictionary_files.h"

#include <limits>

namespace core {
namespace {

// No int sorts below this, so a lower_bound with it in the trailing parts of a place lands on the
// first entry of the group.
constexpr int kLowest = std::numeric_limits<int>::min();

}  // namespace

// Reads a whole structure into fieldIDs_ on the first request, then answers from the map. For
// PEOPLE-like records (2, 0, 0), (2, 0, 1), (2, 1, 0) the search starts at (2, 0, 0) and stops at
// the first record of another TableID.
bool TableDefinition2::findFirst(int tableID)
{
    if (!complete_[tableID]) {
        ++fileSearches_;
        formKeyBuf(tableID, 0, 0);
        bool found = getGE();
        while (found && field("TableID").asInt() == tableID) {
            fieldIDs_[{tableID, field("VarPart").asInt(), field("FieldNum").asInt()}] = field("FieldID").asInt();
            found = getNext();
        }
        // A loop that ran out of records is a normal end. Any other status is a failed read:
        // complete_ stays false, so the next call reads the file again.
        if (!found && status() != TableStatus::EndOfTable && status() != TableStatus::KeyNotFound)
            return false;
        const auto first = fieldIDs_.lower_bound({tableID, kLowest, kLowest});
        // A structure without records is not marked complete and is searched for in the file at
        // each request.
        complete_[tableID] = first != fieldIDs_.end() && std::get<0>(first->first) == tableID;
    }
    // There is one cursor for the whole object, so a findFirst for another structure ends a walk
    // in progress.
    next_ = fieldIDs_.lower_bound({tableID, kLowest, kLowest});
    return answer(tableID);
}

bool TableDefinition2::findNext(int tableID)
{
    return answer(tableID);
}

bool TableDefinition2::answer(int tableID)
{
    if (next_ == fieldIDs_.end() || std::get<0>(next_->first) != tableID)
        return report(TableStatus::EndOfTable);
    // The cursor moves on before the record is filled; the reference stays valid because map
    // entries do not move.
    const auto& [place, fieldID] = *next_++;
    field("TableID") = std::get<0>(place);
    field("VarPart") = std::get<1>(place);
    field("FieldNum") = std::get<2>(place);
    field("FieldID") = fieldID;
    return succeed();
}

bool segsDefinition2::findFirst(int keyID, int keyNum)
{
    // Remembered per key, not per key set: reading key (2, 0) leaves (2, 1) still to be read.
    const auto group = std::pair(keyID, keyNum);
    if (!complete_[group]) {
        ++fileSearches_;
        formKeyBuf(keyID, keyNum, 0);
        bool found = getGE();
        while (found && field("KeyID").asInt() == keyID && field("KeyNum").asInt() == keyNum) {
            segments_[{keyID, keyNum, field("SegNum").asInt()}] = {field("SegType").asInt(), field("SegFlags").asInt(),
                                                                   field("FieldID").asInt(), field("SegOffset").asInt(),
                                                                   field("SegLength").asInt()};
            found = getNext();
        }
        if (!found && status() != TableStatus::EndOfTable && status() != TableStatus::KeyNotFound)
            return false;
        const auto first = segments_.lower_bound({keyID, keyNum, kLowest});
        // As for structures, a key without segments is not marked complete.
        complete_[group] =
            first != segments_.end() && std::get<0>(first->first) == keyID && std::get<1>(first->first) == keyNum;
    }
    next_ = segments_.lower_bound({keyID, keyNum, kLowest});
    return answer(keyID, keyNum);
}

bool segsDefinition2::findNext(int keyID, int keyNum)
{
    return answer(keyID, keyNum);
}

bool segsDefinition2::answer(int keyID, int keyNum)
{
    // The cursor may already stand on the next key's segments, so both KeyID and KeyNum are
    // compared.
    if (next_ == segments_.end() || std::get<0>(next_->first) != keyID || std::get<1>(next_->first) != keyNum)
        return report(TableStatus::EndOfTable);
    const auto& [place, segment] = *next_++;
    field("KeyID") = keyID;
    field("KeyNum") = keyNum;
    field("SegNum") = std::get<2>(place);
    field("SegType") = segment.type;
    field("SegFlags") = segment.flags;
    field("FieldID") = segment.fieldID;
    field("SegOffset") = segment.offset;
    field("SegLength") = segment.length;
    return succeed();
}

}  // namespace core
