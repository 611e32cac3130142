#pragma once

#include "platform/ui/hot_keys.h"
#include "shell/window/module_interface.h"

#include <QPoint>
#include <deque>

namespace shell {

class Frame;

/// Keeps the screen modules' entries, moves the selection among them and routes events to the selected one.
class ScreenHost final : public contracts::RegistrationTable {
public:
    /// `requestExit` hears of every event that comes back as Command::Exit, and is true when the program ends.
    ScreenHost(Frame& frame, std::function<bool()> requestExit);
    ~ScreenHost();

    /// Calls the modules of mod_plug.ini. False, after a message, when there is no such list.
    [[nodiscard]] bool loadModules();

    /// Null when nothing is selected.
    [[nodiscard]] const contracts::ModuleEntry* selectedEntry() const;

    /// Does nothing when something is selected.
    void selectFirst();

    /// What the key does for the selected entry, or an empty function.
    [[nodiscard]] std::function<void()> actionOf(ui::HotKey hotKey);

    /// An event whose menu, if it opens one, drops from the toolbar: from its button, or from the left edge.
    void sendFromToolbar(contracts::Command code);

    /// Leaves the selected entry for good, unless a reminder or an entry objects.
    [[nodiscard]] bool closeCheck();

    /// Deactivates the selected entry and destroys them all.
    void destroyEntries();

    bool _RegisterEntry(const contracts::ModuleEntry& entry) override;
    bool _RenameEntry(std::string_view name, const WinText& caption) override;
    bool _DeleteEntry(std::string_view name) override;
    void _AddButton(const WinText& caption, contracts::Command code, std::string_view picture,
                    contracts::HotKey hotKey) override;
    void _AddButton(contracts::Command code, contracts::HotKey hotKey) override;
    void _EnableCmd(contracts::Command code, bool enable) override;
    void PostEntryEvent(contracts::Command code, std::string_view text) override;
    void _CHANGE_NODE(std::string_view name) override;
    std::optional<std::string> FirstEntryName() override;
    std::optional<std::string> NextEntryName() override;
    QWidget& tablePanel() override;
    QWidget& viewPanel() override;
    contracts::ScreenRect windowRect() const override { return windowRect_; }
    contracts::ScreenPoint popupPoint() const override { return popupPoint_; }
    std::optional<int> _RunPopupMenu(const contracts::PopupMenu& menu, contracts::ScreenPoint point) override;
    void _SetSelected(int count) override;
    void _SetInformation(const WinText& text) override;
    void _SetSumCount(std::string_view sum, int count) override;
    void SetDragData(contracts::Origin origin) override;
    std::string GetDropTarget() const override { return dropTarget_; }
    bool QueryEntry(std::string_view name, contracts::Origin origin) override;
    bool CallEntry(std::string_view name, contracts::Origin origin, contracts::Transfer transfer,
                   const contracts::DocumentWalk& walk) override;
    bool _callXTM(const contracts::MenuCommand& command) override;

private:
    [[nodiscard]] InterfacePtr find(std::string_view name) const;
    [[nodiscard]] InterfacePtr find(const QTreeWidgetItem* node) const;
    void remove(InterfacePtr doomed);

    void select(InterfacePtr next);
    void enter(const InterfacePtr& next, const InterfacePtr& previous);
    void highlightSelected();
    void focusList();

    void route(contracts::ModuleEvent event, QPoint popupPoint);
    void runContextMenu(QPoint screenPoint);
    bool dragOver(const QTreeWidgetItem* node);

    Frame& frame_;
    std::function<bool()> requestExit_;

    /// Children stand before their parents, which is the order of asking and destroying them.
    std::deque<InterfacePtr> interfaces_;
    std::weak_ptr<CommandSet> lastCommands_;
    InterfacePtr selected_;
    int walkPosition_ = 0;

    contracts::ScreenRect windowRect_;
    contracts::ScreenPoint popupPoint_;
    contracts::Origin dragOrigin_{};
    std::string dropTarget_;
};

}  // namespace shell
