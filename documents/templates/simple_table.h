#pragma once

#include "documents/templates/template_layout.h"
#include "documents/templates/template_store.h"
#include "kernel/data/tables/memory/memory_table.h"

namespace docdesk {

/// A template store as a table for a box: the name and the columns of each template. The store is read when the table
/// is made and after each of its own changes.
class SimpleTable final : public core::MemoryTable {
public:
    explicit SimpleTable(const TemplateLayout& layout);

    /// The fields for the user: all but the running number.
    [[nodiscard]] std::vector<core::DField*> shownFields();

    /// All the values of the current template; null when there are none.
    [[nodiscard]] const core::SimpleRecord* current();

    // A failure is left in the status. The table ends on the changed template, or on the one that took its place.
    bool add(const core::SimpleRecord& values);
    bool replaceCurrent(const core::SimpleRecord& values);
    bool removeCurrent();

    enum class From { First, Next };

    /// Goes to a template whose value holds the text, by letters and digits alone and in any case. Else it stays.
    bool search(std::string_view fieldName, std::string_view text, From from);

private:
    [[nodiscard]] int currentIndex();
    bool reload(core::TableStatus result, int index);

    TemplateStore store_;
    std::vector<core::SimpleRecord> templates_;
};

}  // namespace docdesk
