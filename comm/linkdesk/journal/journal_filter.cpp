/*
 * Decides on one record at a time, by its kind and then by its date; both bounds are inclusive, so
 * equal ones admit that single day.
 */
#include "comm/linkdesk/journal/journal_filter.h"

namespace linkdesk {

bool JournalFilter::admits(const account::JournalRecord& record) const
{
    using enum account::JournalKind;
    if (record.kind == Created)
        return true;
    // Kinds other than Sent and Received, Deleted among them, fall under `service`.
    const bool isWanted = record.kind == Sent ? sent : record.kind == Received ? received : service;
    return isWanted && !(from.on && record.date < from.date) && !(to.on && record.date > to.date);
}

}  // namespace linkdesk
