#pragma once

#include "contracts/screen_module.h"
#include "kernel/data/taskfile/simple_task.h"

namespace docdesk {

/// A screen's own commands, from <name>.mnu in the user folder (docs/formats/list-settings.md).
class UserMenu {
public:
    UserMenu(contracts::RegistrationTable& shell, std::string name) : shell_(shell), name_(std::move(name)) {}

    /// A missing file leaves the menu empty.
    void load();

    void popUp(contracts::ScreenPoint point) const;

    [[nodiscard]] const core::SimpleSection& quickButtons() const { return file_.section("Quick"); }
    void run(const core::SimpleRecord& item) const;

private:
    contracts::RegistrationTable& shell_;
    std::string name_;
    core::SimpleTask file_;
};

/// Offers the records by Name, obeying Disabled and Line, and gives the index of the chosen one.
[[nodiscard]] std::optional<int> chooseRecord(contracts::RegistrationTable& shell, const core::SimpleSection& records,
                                              contracts::ScreenPoint point);

}  // namespace docdesk
