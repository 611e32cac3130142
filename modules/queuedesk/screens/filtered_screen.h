#pragma once

#include "account/queue_row.h"
#include "modules/queuedesk/screens/queue_screen.h"

namespace queuedesk {

struct SavedFilters {
    std::string_view fileName;
    std::string_view addItemKey = "ADD-FILTER";  ///< in loc.ini
    bool withStatus = false;
};

/// A screen over a queue, whose children are the user's saved filters.
class FilteredScreen : public QueueScreen {
protected:
    FilteredScreen(contracts::RegistrationTable& shell, ScreenDescription description, SavedFilters filters);

    using RowTest = bool (*)(const account::QueueRow& row);

    /// The rows of the queue that belong to the entry, before any saved filter.
    [[nodiscard]] virtual RowTest rowsOf(const Entry& entry) const = 0;

    /// Registers a child that shows a part of the queue.
    void addSelection(Entry child);

    void addChildren() override;
    [[nodiscard]] contracts::PopupMenu contextMenu(const Entry& entry) const override;
    bool openTable(const Entry& entry) override;
    bool runCommand(const Entry& entry, const contracts::ModuleEvent& event) override;

private:
    void addFilter();
    void deleteFilter(const std::string& entryName);

    SavedFilters filters_;
};

}  // namespace queuedesk
