/*
 * Plays the shell for a screen module: it keeps registered entries in a map and records events,
 * commands, texts and counts in public members. A test sets menuChoice and dropTarget beforehand,
 * lets the module call the overrides, then reads the members or runs an entry's handlers through
 * QueryEntry and CallEntry.
 */
#pragma once

#include "contracts/screen_module.h"

#include <QSplitter>
#include <QVBoxLayout>
#include <map>

namespace test {

/// The main window's side of a screen, without the tree and the toolbar: it keeps what it is told. Make it after the
/// user folder, so that the lists go before their tables.
class RecordingShell final : public contracts::RegistrationTable {
public:
    RecordingShell()
    {
        // A widget created with the splitter as parent joins it in order of creation: index 0
        // becomes the table panel, index 1 the view panel.
        for (int panel = 0; panel < 2; ++panel)
            (new QVBoxLayout(new QWidget(&window)))->setContentsMargins({});
        window.resize(800, 500);
        window.setSizes({330, 170});
    }

    bool _RegisterEntry(const contracts::ModuleEntry& entry) override
    {
        // emplace keeps an entry that is already there, so registering a name twice returns false
        // and changes nothing.
        return entries.emplace(entry.name, entry).second;
    }
    // Only the caption changes; the entry is still found under its old name.
    bool _RenameEntry(std::string_view name, const WinText& caption) override
    {
        contracts::ModuleEntry* entry = find(name);
        if (entry)
            entry->caption = caption;
        return entry != nullptr;
    }
    bool _DeleteEntry(std::string_view name) override { return entries.erase(std::string(name)) > 0; }
    void _AddButton(const WinText&, contracts::Command, std::string_view, contracts::HotKey) override {}
    void _AddButton(contracts::Command, contracts::HotKey) override {}
    void _EnableCmd(contracts::Command, bool) override {}
    void PostEntryEvent(contracts::Command code, std::string_view) override { events.push_back(code); }
    void _CHANGE_NODE(std::string_view name) override { chosenEntry = name; }
    std::optional<std::string> FirstEntryName() override { return nameFrom(entries.begin()); }
    // Searches for the first name after the last one given, so the walk goes on even if that entry
    // was deleted: with a, b and c, deleting a after it was given still leads to b.
    std::optional<std::string> NextEntryName() override { return nameFrom(entries.upper_bound(walked_)); }

    QWidget& tablePanel() override { return *window.widget(0); }
    QWidget& viewPanel() override { return *window.widget(1); }
    [[nodiscard]] contracts::ScreenRect windowRect() const override { return {}; }
    [[nodiscard]] contracts::ScreenPoint popupPoint() const override { return {}; }

    // Opens no menu: it returns at once with menuChoice, which is empty until the test sets it and
    // then holds for later menus too.
    std::optional<int> _RunPopupMenu(const contracts::PopupMenu& menu, contracts::ScreenPoint) override
    {
        lastMenu = menu;
        return menuChoice;
    }

    void _SetSelected(int count) override { selected = count; }
    void _SetInformation(const WinText& text) override { information = platform::toUtf8(text); }
    void _SetSumCount(std::string_view text, int count) override
    {
        // Cuts leading blanks: "  12.50" becomes "12.50". For a text of blanks alone the search
        // gives npos, which std::min brings down to the size, so substr returns an empty text
        // instead of throwing.
        sum = text.substr(std::min(text.find_first_not_of(' '), text.size()));
        payments = count;
    }

    void SetDragData(contracts::Origin) override {}
    [[nodiscard]] std::string GetDropTarget() const override { return dropTarget; }

    bool QueryEntry(std::string_view name, contracts::Origin origin) override
    {
        const contracts::ModuleEntry* entry = find(name);
        // An unknown name and an entry without a query handler both count as a refusal; CallEntry
        // treats its handler the same way.
        return entry && entry->query && entry->query(*entry, origin);
    }
    bool CallEntry(std::string_view name, contracts::Origin origin, contracts::Transfer transfer,
                   const contracts::DocumentWalk& walk) override
    {
        const contracts::ModuleEntry* entry = find(name);
        return entry && entry->call && entry->call(*entry, origin, transfer, walk);
    }

    bool _callXTM(const contracts::MenuCommand& command) override
    {
        commands.push_back(command);
        return true;
    }

    using Entries = std::map<std::string, contracts::ModuleEntry, std::less<>>;

    Entries entries;
    std::vector<contracts::Command> events;
    std::vector<contracts::MenuCommand> commands;
    contracts::PopupMenu lastMenu;
    std::optional<int> menuChoice;
    std::string dropTarget;
    std::string chosenEntry;

    // The status bar; the information is UTF-8.
    int selected = 0;
    std::string information;
    std::string sum;
    int payments = 0;

    // Declared after the entries and so destroyed before them: widgets in the panels go while the
    // entries still exist.
    QSplitter window{Qt::Vertical};

private:
    // The pointer stays valid until that entry is deleted, whatever else is registered.
    contracts::ModuleEntry* find(std::string_view name)
    {
        const auto entry = entries.find(name);
        return entry == entries.end() ? nullptr : &entry->second;
    }

    std::optional<std::string> nameFrom(Entries::iterator entry)
    {
        // walked_ moves only when there is a name to give, so the end of the walk leaves it at the
        // last entry.
        return entry == entries.end() ? std::nullopt : std::optional(walked_ = entry->first);
    }

    std::string walked_;
};

}  // namespace test
