#pragma once

#include "account/journal/journal.h"

namespace linkdesk {

/// Which records the journal viewer shows.
struct JournalFilter {
    struct Bound {
        bool on = false;
        core::OdbDate date;
    };

    Bound from;
    Bound to;
    bool received = true;
    bool sent = true;
    bool service = false;

    /// The record that begins the journal always passes.
    [[nodiscard]] bool admits(const account::JournalRecord& record) const;
};

}  // namespace linkdesk
