#pragma once

#include "kernel/data/tables/filters/log_filter.h"
#include "kernel/data/taskfile/simple_record.h"

#include <array>

namespace docdesk {

/// What a list is filtered and sorted by.
class FilterTask {
public:
    struct Entry {
        int type = 0;
        std::unique_ptr<core::LogFilter> conditions;  ///< Null while the type's documents are hidden.

        /// A type that is marked starts with the end marker alone.
        void toggle();
    };

    /// One unmarked entry for each type of the registry that the user can send.
    FilterTask();

    /// Null unless the type is marked.
    [[nodiscard]] core::LogFilter* hasType(int type) const;

    // See docs/formats/list-settings.md. A file that cannot be read changes nothing.
    [[nodiscard]] bool save(std::string_view path) const;
    [[nodiscard]] bool load(std::string_view path);

    std::vector<Entry> entries;
    std::array<core::SimpleRecord, 4> sorting;  ///< Records of sort.ini, or empty ones.
};

// Editing keeps conditions and connectors in turn. Both give the line to select afterwards.

int insertCondition(core::LogFilter& filter, int index, core::LogAtom condition);

/// Only a condition can be deleted; its connector goes with it.
int deleteCondition(core::LogFilter& filter, int index);

/// Turns "и" into "или" and back; any other line stays.
void toggleConnector(core::LogFilter& filter, int index);

/// The words of the operators, by their codes.
[[nodiscard]] const std::array<std::string_view, 7>& operatorWords();

/// The line as the user reads it.
[[nodiscard]] std::string describe(const core::LogAtom& line);

}  // namespace docdesk
