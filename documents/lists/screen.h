/*
 * Joins a list with its user menu and the commands common to the screens, in the form that the
 * shell and other libraries handle. Table, folder and base are read from the list, so the screen
 * keeps no copies that could differ.
 */
#pragma once

#include "documents/lists/document_list.h"
#include "documents/services/user_menu.h"

namespace docdesk {

/// A screen's list, user menu and common commands. It belongs to its list, and that to the shell's table panel.
class Screen final : public QObject, public contracts::std_control {
public:
    // Makes itself a QObject child of the list, so it must be created with new and left to the
    // list to delete.
    Screen(contracts::RegistrationTable& shell, TDlgListBox& list, contracts::ListDescription description,
           contracts::StdEntryTable& entries);

    TDlgListBox& list() override { return list_; }
    core::DTable& table() override { return list_.getTable(); }
    [[nodiscard]] std::string folder() const override { return list_.folder(); }
    [[nodiscard]] account::QueueBase base() const override { return list_.base(); }
    void onCommand(contracts::ModuleEvent& event) override;

    [[nodiscard]] UserMenu& menu() { return menu_; }

private:
    bool runCommand(const contracts::ModuleEvent& event);
    void runRowCommand(contracts::Command code);
    void transferTo(std::string_view entry, contracts::Transfer transfer);
    void moveToArchive();

    contracts::RegistrationTable& shell_;
    contracts::StdEntryTable& entries_;
    TDlgListBox& list_;
    contracts::Origin side_;
    UserMenu menu_;
};

}  // namespace docdesk
