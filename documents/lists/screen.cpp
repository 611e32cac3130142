/*
 * Carries out the commands of one screen, from printing and filtering to moving documents
 * elsewhere. onCommand refreshes the focused document, then runCommand handles what concerns the
 * whole list and passes the rest to runRowCommand when the list has rows. A handled event gets the
 * code None, which tells it from one that is still open. Transfers go through the shell, which
 * receives a walk over the selected documents from the shared entry table.
 */
#include "documents/lists/screen.h"

#include "contracts/shell_services.h"
#include "documents/lists/print_run.h"
#include "documents/services/export_plugins.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/values/characters.h"
#include "platform/ui/help.h"
#include "view/host.h"
#include "view/messages.h"

namespace docdesk {

using contracts::Command;
using contracts::Transfer;

namespace {

void showDocumentInfo(core::DTable& table)
{
    if (auto* show = core::getFunction(wxf::getMainModule(), contracts::kShowDocInfo))
        show(table);
    else
        wxf::wxfErrorMessage(core::getDLLError());
}

}  // namespace

Screen::Screen(contracts::RegistrationTable& shell, TDlgListBox& list, contracts::ListDescription description,
               contracts::StdEntryTable& entries)
    : QObject(&list), shell_(shell), entries_(entries), list_(list), side_(description.side),
      menu_(shell, std::move(description.menuName))
{
    list.onBeginDrag = std::move(description.beginDrag);
    list.onDrop = std::move(description.drop);
    list.onPresented = std::move(description.presented);
    list.onPopup = [this](contracts::ScreenPoint point) {
        // The screen becomes current first, so that a selection walked from the menu belongs to
        // this list.
        entries_.setCurrentStd(*this);
        menu_.popUp(point);
    };
}

void Screen::onCommand(contracts::ModuleEvent& event)
{
    // If the refresh fails, the event keeps its code and nothing runs.
    if (event.code != Command::None && list_.refreshFocused() && runCommand(event))
        event.code = Command::None;
}

bool Screen::runCommand(const contracts::ModuleEvent& event)
{
    switch (event.code) {
    case Command::Help:
        ui::showHelp(core::leadingNumber(event.text));
        return true;
    case Command::Print:
        printRecords(list_, folder(), base(), list_.onPresented);
        return true;
    case Command::ShowAnswer:
    case Command::ShowOutgoing:
        list_.showRelated();
        return true;
    case Command::Filter:
        list_.setFilter();
        return true;
    case Command::Export:
        runExport(*this, shell_, event.text);
        return true;
    case Command::DocumentInfo:
    case Command::CopyToPreparation:
    case Command::MoveToPreparation:
    case Command::MoveToArchive:
    case Command::View:
    case Command::Edit:
    case Command::Delete:
        // With an empty list the command does nothing but still counts as handled.
        if (list_.getRange() > 0)
            runRowCommand(event.code);
        return true;
    default:
        return false;
    }
}

void Screen::runRowCommand(Command code)
{
    switch (code) {
    case Command::DocumentInfo:
        return showDocumentInfo(table());
    case Command::CopyToPreparation:
        return transferTo(contracts::kPreparationEntry, Transfer::Copy);
    case Command::MoveToPreparation:
        return transferTo(contracts::kPreparationEntry, Transfer::Move);
    case Command::MoveToArchive:
        return moveToArchive();
    case Command::Delete:
        return list_.DeleteRecords();
    default:
        // View and Edit both arrive here. The flag is set each time, so a View that follows an
        // Edit does not open for editing.
        list_.setEditing(code == Command::Edit);
        return list_.showDialog(TDlgListBox::kFocusedDocument);
    }
}

void Screen::moveToArchive()
{
    // For a side other than these two, the command does nothing.
    if (side_ == contracts::Origin::Outgoing)
        transferTo(contracts::kOutgoingArchiveEntry, Transfer::Move);
    else if (side_ == contracts::Origin::Incoming)
        transferTo(contracts::kIncomingArchiveEntry, Transfer::Move);
}

void Screen::transferTo(std::string_view entry, Transfer transfer)
{
    if (!shell_.QueryEntry(entry, side_))
        return;
    // The selection walks the current screen, so this one must be current before the shell starts
    // to pull documents.
    entries_.setCurrentStd(*this);
    shell_.CallEntry(entry, side_, transfer, entries_.selection());
    list_.curTable(contracts::Anchor::Focused);
}

}  // namespace docdesk
