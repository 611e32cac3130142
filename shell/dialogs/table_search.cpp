/*
 * Walks a table's filtered records for a stripped pattern and remembers the position of the last
 * hit, so that a later call can resume after it.
 */
#include "shell/dialogs/table_search.h"

#include "kernel/data/text/text.h"

namespace shell {

TableSearch::Result TableSearch::start(const core::DField& field, std::string_view text)
{
    pattern_ = core::getStripStr(text);
    rewind();
    return next(field);
}

TableSearch::Result TableSearch::next(const core::DField& field)
{
    if (pattern_.empty())
        return Result::NothingToFind;

    // When the last hit's position cannot be reached again, the search starts over from the first
    // record.
    const bool goesOn = lastHit_ != core::kNoPosition && table_.goToPos(lastHit_);
    // Read after the jump, so a miss in a continued search leaves the table on the last hit.
    const core::Position origin = table_.getPos();
    for (bool found = goesOn ? table_.getNextFilter() : table_.getFirstFilter(); found;
         found = table_.getNextFilter()) {
        if (core::getStripStr(field.asString()).find(pattern_) != std::string::npos) {
            lastHit_ = table_.getPos();
            return Result::Found;
        }
    }
    rewind();
    table_.goToPos(origin);
    return Result::NotFound;
}

}  // namespace shell
