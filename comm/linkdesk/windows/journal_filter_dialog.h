#pragma once

#include "comm/linkdesk/journal/journal_filter.h"

namespace linkdesk {

enum class FilterAnswer { Cancel, Set, Remove };

/// Changes the filter only with FilterAnswer::Set.
[[nodiscard]] FilterAnswer askJournalFilter(JournalFilter& filter);

}  // namespace linkdesk
