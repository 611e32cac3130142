#pragma once

#include "contracts/screen_module.h"

#include <memory>

class QAction;
class QTreeWidgetItem;

namespace shell {

/// The buttons and keys of a top-level entry. Its children use the keys, and the buttons when they ask to.
struct CommandSet {
    struct Button {
        contracts::Command code;
        QAction* action;
    };
    struct Key {
        contracts::Command code;
        contracts::HotKey key;
    };

    CommandSet() = default;
    CommandSet(const CommandSet&) = delete;
    CommandSet& operator=(const CommandSet&) = delete;
    ~CommandSet();

    /// The first button with the code, or null.
    [[nodiscard]] QAction* button(contracts::Command code) const;
    void setVisible(bool visible) const;

    std::vector<Button> buttons;
    std::vector<Key> hotKeys;
    contracts::Command defaultCommand = contracts::Command::None;
};

/// The shell's record of one entry. Whoever calls the entry holds a share of it, for a callback may delete it.
struct ModuleInterface {
    /// What the toolbar shows for this entry; null for nothing.
    [[nodiscard]] const CommandSet* shownButtons() const
    {
        return entry.parent.empty() || entry.shareButtons ? commands.get() : nullptr;
    }

    contracts::ModuleEntry entry;
    std::shared_ptr<CommandSet> commands;
    QTreeWidgetItem* node = nullptr;  ///< Null once the entry is deleted.
};

using InterfacePtr = std::shared_ptr<ModuleInterface>;

}  // namespace shell
