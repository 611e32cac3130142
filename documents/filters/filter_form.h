#pragma once

namespace docdesk {

class FilterTask;

enum class FilterChoice { Nothing = 0, Set = 1, Remove = 2 };

/// The filter dialog. The marks and conditions change as the user goes; the sort order only with Set.
[[nodiscard]] FilterChoice askFilter(FilterTask& filter, bool received);

}  // namespace docdesk
