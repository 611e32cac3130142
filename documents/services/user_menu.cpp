/*
 * Reads a screen's command menu, offers its records in a popup and passes the chosen one to the
 * shell as a call. The popup part, chooseRecord, works on any section of records and knows nothing
 * of commands.
 */
#include "documents/services/user_menu.h"

#include "account/user.h"

namespace docdesk {

void UserMenu::load()
{
    if (!file_.readFile(account::getUserPath() + name_ + ".mnu"))
        file_.close();
}

void UserMenu::popUp(contracts::ScreenPoint point) const
{
    const core::SimpleSection& items = file_.section("Menu");
    if (const auto chosen = chooseRecord(shell_, items, point))
        run(*items.at(*chosen));
}

void UserMenu::run(const core::SimpleRecord& item) const
{
    shell_._callXTM({item.asString("Name"), item.asString("File"), item.asString("Func"), item.asString("Param"), ""});
}

std::optional<int> chooseRecord(contracts::RegistrationTable& shell, const core::SimpleSection& records,
                                contracts::ScreenPoint point)
{
    contracts::PopupMenu menu;
    for (const core::SimpleRecord& record : records) {
        // The size before the insertion is the record's own index, so the tag leads straight back
        // to the record.
        menu.push_back({.caption = DOS2WIN(record.asString("Name")),
                        .tag = static_cast<int>(menu.size()),
                        .enabled = record.asInt("Disabled") == 0,
                        .lineAfter = record.asInt("Line") != 0});
    }
    // No popup opens for an empty list, and an answer that matches no record counts as no choice.
    const auto chosen = menu.empty() ? std::nullopt : shell._RunPopupMenu(menu, point);
    return chosen && records.at(*chosen) ? chosen : std::nullopt;
}

}  // namespace docdesk
