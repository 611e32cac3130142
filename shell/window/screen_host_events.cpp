// How the selection moves among the host's entries, and how events reach the selected one.

#include "platform/ui/help.h"
#include "platform/ui/icons.h"
#include "shell/user_files.h"
#include "shell/window/entry_tree.h"
#include "shell/window/frame.h"
#include "shell/window/popup_menu.h"
#include "shell/window/queue_checks.h"
#include "shell/window/screen_host.h"

#include <QCursor>
#include <QToolBar>
#include <algorithm>

namespace shell {
namespace {

using contracts::Command;

// An empty pointer becomes a null entry, which is how a callback learns that nothing was selected
// before or comes after.
const contracts::ModuleEntry* entryOf(const InterfacePtr& interface)
{
    return interface ? &interface->entry : nullptr;
}

// Switches the picture first, then runs the entry's own callback, and shows the buttons last. A
// callback that returns false keeps the buttons from being shown; an entry without a callback gets
// them straight away.
void activate(InterfacePtr entered, InterfacePtr previous)
{
    const contracts::ModuleEntry& entry = entered->entry;
    if (entered->node && !entry.selectedPicture.empty())
        entered->node->setIcon(0, ui::icon(entry.selectedPicture));
    if (entry.activate && !entry.activate(entry, entryOf(previous)))
        return;
    if (const CommandSet* buttons = entered->shownButtons())
        buttons->setVisible(true);
}

void deactivate(InterfacePtr left, InterfacePtr next)
{
    const contracts::ModuleEntry& entry = left->entry;
    if (left->node)
        left->node->setIcon(0, ui::icon(entry.picture));
    if (entry.deactivate)
        entry.deactivate(entry, entryOf(next));
    // Entries can share one set of buttons. When the next entry shows the same set it stays up,
    // and it is hidden when the next set differs or nothing follows.
    if (const CommandSet* buttons = left->shownButtons(); buttons && (!next || next->shownButtons() != buttons))
        buttons->setVisible(false);
}

/// The installation may give one entry a command to run whenever it is selected.
void runAutomaticCommand(InterfacePtr entered)
{
    const core::SimpleTask file = readInstallationFile("DATA\\automate.ini");
    const core::SimpleRecord& automatic = file.record("AUTO");
    if (automatic.empty() || automatic.asString("Name") != entered->entry.name || !entered->entry.event)
        return;
    contracts::ModuleEvent event{Command{automatic.asInt("Command")}};
    entered->entry.event(entered->entry, event);
}

// Escape and Enter are compared with their modifiers, so Ctrl+Escape falls through to the lookup.
Command commandOf(const CommandSet& commands, ui::HotKey hotKey)
{
    if (hotKey == ui::key::kEscape)
        return Command::Exit;
    if (hotKey == ui::key::kEnter)
        return commands.defaultCommand;

    // The lookup ignores modifiers, but a letter counts only with Alt: Alt+F is searched for as F,
    // while F and Ctrl+F give no command.
    const int key = hotKey & ~(ui::kShift | ui::kCtrl | ui::kAlt);
    if (key >= 'A' && key <= 'Z' && !(hotKey & ui::kAlt))
        return Command::None;
    if (const auto found = std::ranges::find(commands.hotKeys, key, &CommandSet::Key::key);
        found != commands.hotKeys.end())
        return found->code;
    // Reached only when the set has no binding of its own for the key, so an entry can give the
    // slash another meaning.
    return key == ui::key::kSlash || key == ui::key::kPadDivide ? Command::DocumentInfo : Command::None;
}

}  // namespace

const contracts::ModuleEntry* ScreenHost::selectedEntry() const
{
    return entryOf(selected_);
}

void ScreenHost::selectFirst()
{
    if (!selected_)
        select(find(frame_.tree->topLevelItem(0)));
}

void ScreenHost::_CHANGE_NODE(std::string_view name)
{
    select(find(name));
}

// Moves the selection in the order ask, deactivate, activate. A refusal puts the tree's highlight
// back on the entry that is still selected.
void ScreenHost::select(InterfacePtr next)
{
    if (!next || next == selected_)
        return;

    // Asked before the screen goes, so that its list and its buttons stay drawn under the refusal.
    const InterfacePtr previous = selected_;
    if (previous && !mayLeaveEntry(previous->entry.name))
        return highlightSelected();
    if (previous) {
        deactivate(previous, next);
        // The deactivate callback may have deleted the entry being moved to; remove() clears the
        // node, which shows it here. The previous entry is then activated again, and selected_ has
        // not changed yet.
        if (!next->node) {
            activate(previous, nullptr);
            return highlightSelected();
        }
    }
    enter(next, previous);
}

void ScreenHost::enter(const InterfacePtr& next, const InterfacePtr& previous)
{
    // Set before activate() so that the entry's callback already finds itself as the selected one.
    // The focus waits until after activate(), because the callback may change which list is
    // visible.
    selected_ = next;
    highlightSelected();
    activate(next, previous);
    ui::setHelpTopic(*frame_.tablePanel, next->entry.helpContext);
    focusList();
    runAutomaticCommand(next);
}

void ScreenHost::highlightSelected()
{
    frame_.tree->quietly([&] { frame_.tree->setCurrentItem(selected_ ? selected_->node : nullptr); });
}

void ScreenHost::focusList()
{
    // Whoever is working in the tree stays there; otherwise the keys go to the list that has just appeared.
    if (frame_.tree->hasFocus())
        return;
    // isHidden() tells whether a child itself was hidden, so this also works while the window is
    // not on the screen yet.
    for (QWidget* child : frame_.tablePanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden())
            child->setFocus();
    }
}

// Takes the whole subtree, deepest entries first. With A over B over C and C selected, removing A
// passes the selection from C to B, then to A, and at last to A's neighbour.
void ScreenHost::remove(InterfacePtr doomed)
{
    while (doomed->node && doomed->node->childCount() > 0)
        remove(find(doomed->node->child(0)));

    if (doomed == selected_) {
        // The list of a deleted entry must not stay on the screen, so a neighbour takes over first.
        QTreeWidgetItem* neighbour = doomed->node->parent();
        neighbour = neighbour ? neighbour : frame_.tree->itemAbove(doomed->node);
        const InterfacePtr heir = find(neighbour ? neighbour : frame_.tree->itemBelow(doomed->node));
        // Cleared before the callback runs, so events posted during the deactivation find no
        // target and are dropped by route().
        selected_ = nullptr;
        deactivate(doomed, heir);
        if (heir)
            enter(heir, doomed);
    }
    // The callbacks above may have removed this same entry already, and then nothing is left to
    // do.
    if (!doomed->node)
        return;

    std::erase(interfaces_, doomed);
    // Clearing the node marks the entry as deleted for whoever still holds a pointer to it, as
    // select() does. Deleting a tree item can move Qt's current item, so the highlight is set
    // again afterwards.
    frame_.tree->quietly([&] { delete std::exchange(doomed->node, nullptr); });
    highlightSelected();
    if (doomed->entry.destroy)
        doomed->entry.destroy(doomed->entry);
}

bool ScreenHost::closeCheck()
{
    // The reminders and the other screens ask while this screen is still drawn. Its own entries are asked once it has
    // gone, for leaving it may already have done what they would do at the end.
    if (!passReminders())
        return false;
    const InterfacePtr last = selected_;
    const auto canClose = [](const InterfacePtr& each) {
        return !each->entry.canClose || each->entry.canClose(each->entry);
    };
    // Compares command sets, not entries: those that share the selected entry's commands are asked
    // in the second round with it.
    const auto isOfLast = [&](const InterfacePtr& each) { return last && each->commands == last->commands; };
    // A copy, because a canClose callback may add or remove entries during the walk.
    const std::deque<InterfacePtr> asked(interfaces_);
    if (!std::ranges::all_of(asked, [&](const InterfacePtr& each) { return isOfLast(each) || canClose(each); }))
        return false;
    if (last)
        deactivate(last, nullptr);

    if (std::ranges::all_of(asked, [&](const InterfacePtr& each) { return !isOfLast(each) || canClose(each); })) {
        selected_ = nullptr;
        return true;
    }
    // After a refusal the screen comes back only if the callbacks have not moved the selection
    // meanwhile.
    if (last && last == selected_) {
        activate(last, nullptr);
        focusList();
    }
    return false;
}

std::function<void()> ScreenHost::actionOf(ui::HotKey hotKey)
{
    const Command code = selected_ ? commandOf(*selected_->commands, hotKey) : Command::None;
    if (code == Command::None)
        return {};
    return [this, code] { sendFromToolbar(code); };
}

void ScreenHost::sendFromToolbar(Command code)
{
    if (!selected_)
        return;
    QAction* action = selected_->commands->button(code);
    const QWidget* button = action ? frame_.toolbar->widgetForAction(action) : nullptr;
    route({code}, frame_.centralWidget()->mapToGlobal(QPoint(button && button->isVisible() ? button->x() : 0, 0)));
}

void ScreenHost::PostEntryEvent(Command code, std::string_view text)
{
    route({code, std::string(text)}, QCursor::pos());
}

// Keeps its own pointer to the target, since the handler may change the selection. The code is
// read after the handler, which can turn another command into Exit or withdraw one. The tools
// return unless requestExit_ confirms the end.
void ScreenHost::route(contracts::ModuleEvent event, QPoint popupPoint)
{
    const InterfacePtr target = selected_;
    if (!target)
        return;

    windowRect_ = {frame_.y(), frame_.x(), frame_.height(), frame_.width()};
    popupPoint_ = {popupPoint.x(), popupPoint.y()};
    frame_.showTools(false);
    if (target->entry.event)
        target->entry.event(target->entry, event);
    if (event.code != Command::Exit || !requestExit_())
        frame_.showTools(true);
}

void ScreenHost::runContextMenu(QPoint screenPoint)
{
    const InterfacePtr owner = selected_;
    if (!owner || !owner->entry.popup)
        return;
    if (const auto tag = runPopupMenu(owner->entry.popup(owner->entry), {screenPoint.x(), screenPoint.y()}))
        route({Command{*tag}}, screenPoint);
}

}  // namespace shell
