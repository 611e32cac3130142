/*
 * Ties one list of documents to the shell's tree: install() makes the list, registers the main
 * entry and lets the derived class add columns and children. The main entry and those from
 * childEntry() come from describeEntry(), so the shell's callbacks for them arrive in the same
 * activate(), deactivate(), handle() and context menu, told apart by the entry passed in. They
 * share one list control and one table, and showing_ tells whether that table opened for the entry
 * now active. The callbacks use control_ without testing it, which holds because entries are
 * registered after the control has been made.
 */
#include "modules/queuedesk/screens/queue_screen.h"

#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/table.h"
#include "modules/queuedesk/texts.h"
#include "view/rights_check.h"

#include <algorithm>

namespace queuedesk {

using contracts::Command;
using contracts::Origin;

QueueScreen::QueueScreen(contracts::RegistrationTable& shell, ScreenDescription description)
    : shell_(shell), description_(std::move(description))
{}

bool QueueScreen::install()
{
    // A missing function, missing lists and a missing control end in the same null control_, so
    // one test covers the three failures before the shell is touched.
    auto* getEntry = core::getFunction(contracts::kDocumentsLibrary, contracts::kGetEntry);
    lists_ = getEntry ? getEntry() : nullptr;
    control_ = lists_ ? lists_->createStd(shell_, describeList()) : nullptr;
    if (!control_)
        return false;

    // Children name this entry as their parent, so it is registered before addChildren() runs.
    Entry main = describeEntry(description_.name, description_.caption);
    // onExitRequest() returns nothing: a derived screen may do work at exit but cannot refuse it.
    // Children lack this callback, so the work is not repeated for them.
    main.canClose = [this](const Entry&) {
        onExitRequest();
        return true;
    };
    main.destroy = [this](const Entry&) { onDestroy(); };
    shell_._RegisterEntry(main);

    addButtons();
    addColumns();
    addChildren();
    return true;
}

void QueueScreen::refresh()
{
    // With showing_ false a hidden screen neither reopens its table nor moves the list.
    if (showing_ && table().resumeOpen())
        list().curTable(contracts::Anchor::Bottom);
}

bool QueueScreen::hasFocusedRow() const
{
    return list().getRange() > 0 && list().refreshFocused();
}

QueueScreen::Entry QueueScreen::childEntry(std::string name, WinText caption)
{
    Entry child = describeEntry(std::move(name), std::move(caption));
    child.parent = description_.name;
    child.shareButtons = true;
    return child;
}

QueueScreen::Entry QueueScreen::childEntry(const NamedRow& row)
{
    return childEntry(childEntryName(description_.name, row.number), DOS2WIN(row.name));
}

contracts::ListDescription QueueScreen::describeList()
{
    // shared_from_this() needs a shared_ptr that already owns the screen, so neither this nor
    // describeEntry() can be called from a constructor.
    contracts::ListDescription list{
        .base = description_.base,
        .folder = description_.side == Origin::Outgoing ? account::getSendPath() : account::getRecievePath(),
        .side = description_.side,
        .menuName = description_.name,
        .presented = [self = shared_from_this()] { self->onPresented(); },
    };
    // drop() calls dropOn without testing it, which relies on the drag callbacks being left unset
    // here when it is empty.
    if (description_.dropOn) {
        list.beginDrag = [this] {
            shell_.SetDragData(description_.side);
            return true;
        };
        list.drop = [this] { drop(); };
    }
    return list;
}

QueueScreen::Entry QueueScreen::describeEntry(std::string name, WinText caption)
{
    Entry entry{.name = std::move(name),
                .caption = std::move(caption),
                .picture = description_.picture,
                .helpContext = description_.helpContext,
                .tag = static_cast<int>(description_.base)};
    entry.activate = [this](const Entry& self, const Entry*) {
        activate(self);
        return true;
    };
    entry.deactivate = [this](const Entry& self, const Entry* next) { deactivate(self, next); };
    // This shared pointer is what lets an entry own the screen. The other callbacks can hold a
    // plain pointer because they live in the same entry.
    entry.event = [screen = shared_from_this()](const Entry& self, contracts::ModuleEvent& event) {
        screen->handle(self, event);
    };
    entry.popup = [this](const Entry& self) { return contextMenu(self); };
    if (description_.accepts.empty())
        return entry;

    entry.query = [this](const Entry&, Origin origin) { return std::ranges::count(description_.accepts, origin) > 0; };
    entry.call = [this](const Entry& self, Origin, contracts::Transfer transfer, const contracts::DocumentWalk& walk) {
        return lists_->copyDocs(self, transfer, walk);
    };
    return entry;
}

void QueueScreen::addButtons()
{
    for (const Button& button : description_.buttons) {
        const WinText caption = localised(button.localeKey, DOS2WIN(button.caption));
        shell_._AddButton(caption, button.command, button.picture, button.key);
        if (button.secondKey != contracts::kNoHotKey)
            shell_._AddButton(button.command, button.secondKey);
    }
    shell_._AddButton(description_.openCommand, contracts::kNoHotKey);
}

void QueueScreen::activate(const Entry& entry)
{
    account::setCurQuery(description_.base);
    // A failed open still activates the list, which then stands empty, while showing_ keeps
    // refresh() and handle() away from the table.
    showing_ = openTable(entry);
    lists_->activateStd(*control_);
}

void QueueScreen::deactivate(const Entry& entry, const Entry* next)
{
    // Cleared first, so that a refresh() while beforeLeave() is asking something does not read the
    // page again.
    showing_ = false;
    beforeLeave(entry, next);
    lists_->deactivateStd(*control_);
    onLeave(entry, next);
    table().close();
}

void QueueScreen::handle(const Entry& entry, contracts::ModuleEvent& event)
{
    // The table is shared, and any of its users may have closed it.
    if (showing_)
        table().resumeOpen();

    // Translated before the checks, so that rights and runCommand() judge the real command, View
    // by default.
    if (event.code == Command::Open)
        event.code = description_.openCommand;
    // Both rights are needed. Without the general one the second check is not made, so a single
    // refusal is shown.
    const bool refused =
        event.code == Command::Delete && !(wxf::checkRights(wxf::Right::Delete, wxf::Refusal::Show) &&
                                           wxf::checkRights(description_.deleteRight, wxf::Refusal::Show));
    if (refused || runCommand(entry, event))
        event.code = Command::None;
    // The list gets the event even when it was refused or handled, but then with None as its
    // command.
    control_->onCommand(event);
}

void QueueScreen::drop()
{
    const std::string target = shell_.GetDropTarget();
    if (target.empty() || !hasFocusedRow())
        return;
    // selection() is asked of the shared lists and not of this control, so this control is made
    // the current one first.
    lists_->setCurrentStd(*control_);
    shell_.CallEntry(target, description_.side, description_.dropOn(target), lists_->selection());
}

}  // namespace queuedesk
