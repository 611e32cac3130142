// The session's entry in the main window: the documents that wait to be sent.

#include "account/queue_row.h"
#include "account/user.h"
#include "comm/linkdesk/session/driver.h"
#include "comm/linkdesk/windows/journal_viewer.h"
#include "contracts/document_lists.h"
#include "contracts/shell_services.h"
#include "contracts/toolbar_buttons.h"
#include "contracts/transport.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/table.h"
#include "platform/os/export_guard.h"
#include "view/rights_check.h"

namespace linkdesk {

// Lets a row into the outgoing list when its document is ready to send and has a non-empty file. A
// Ready row with a destination length of 0 stays hidden, and so does a read receipt, whatever its
// status. SessionScreen::activate sets this filter on the list's table.
EXPORTED bool _filterModem(core::DTable& table)
{
    return platform::guardExport(true, [&] {
        const account::QueueRow row(table);
        return row.type() != contracts::kReadReceiptsType && row.status() == account::QueueStatus::Ready &&
               row.destLength() != 0;
    });
}
CHECK_EXPORT(contracts::kFilterModem, _filterModem);

namespace {

using contracts::Command;
using contracts::ModuleEntry;
using wxf::Right;

// Serves both as the menu name of the list and as the name of the registered entry, so a change
// here reaches the two together.
constexpr char kEntryName[] = "SEANS";
constexpr int kHelpContext = 500;
constexpr int kCommentWidth = 150;

// Asks the rights check to show the refusal itself, so callers only have to drop the command.
bool isAllowed(Right right)
{
    return wxf::checkRights(right, wxf::Refusal::Show);
}

/// One of the buttons that every document screen shows alike.
void addCommonButton(contracts::RegistrationTable& shell, const contracts::ToolbarButton& button)
{
    // Shared captions are kept in the DOS encoding and converted here, while the captions written
    // out in addButtons are already in the Windows one.
    shell._AddButton(DOS2WIN(button.caption), button.command, button.picture, button.key);
    // The second key goes through the overload without caption or picture, which ties another key
    // to the same command.
    if (button.secondKey != contracts::kNoHotKey)
        shell._AddButton(button.command, button.secondKey);
}

// Ties the document list to the shell's events. createList must succeed before activate,
// deactivate, handle or drop run, because they use screen_ without testing it.
class SessionScreen {
public:
    SessionScreen(contracts::RegistrationTable& shell, contracts::StdEntryTable& lists) : shell_(shell), lists_(lists)
    {}

    bool createList();
    void addButtons();
    void activate();
    void deactivate();
    void handle(contracts::ModuleEvent& event);

private:
    /// What is left for the list to do.
    Command serve(Command command);
    void exchange();
    void drop();

    contracts::RegistrationTable& shell_;
    contracts::StdEntryTable& lists_;
    // Null until createList succeeds. Nothing in this class deletes it.
    contracts::std_control* screen_ = nullptr;
    // True while a Session command is being served, so that another one arriving meanwhile starts
    // nothing.
    bool isExchanging_ = false;
};

bool SessionScreen::createList()
{
    // The list keeps callbacks that point to this object, so it must stay at its address while the
    // list can call them. The origin set here is the same one that drop() passes to the target.
    const auto beginDrag = [this] {
        shell_.SetDragData(contracts::Origin::Session);
        return true;
    };
    screen_ = lists_.createStd(shell_, {.base = account::QueueBase::Outgoing,
                                        .folder = account::getSendPath(),
                                        .side = contracts::Origin::Outgoing,
                                        .menuName = kEntryName,
                                        .beginDrag = beginDrag,
                                        .drop = [this] { drop(); }});
    if (!screen_)
        return false;
    screen_->list().insertFieldCol(screen_->table().field(account::column::kComment), kCommentWidth, "Комментарий"_dos,
                                   {}, {"document-signed"});
    // Column 0 gets picture 0 and every other column gets -1.
    screen_->list().setBitmapFunc([](int column, int) { return column == 0 ? 0 : -1; });
    return true;
}

void SessionScreen::addButtons()
{
    shell_._AddButton("Сеанс|Сеанс связи (Alt-S)"_win, Command::Session, "exchange", 'S');
    shell_._AddButton("Просмотр|Просмотр документа (ENTER или Alt-V)"_win, Command::View, "view", 'V');
    shell_._AddButton(Command::View, contracts::kNoHotKey);
    shell_._AddButton("На подпись|Перенос документов в очередь\n'Подготовка документов' (Alt-B)"_win,
                      Command::MoveToPreparation, "undo", 'B');
    addCommonButton(shell_, contracts::button::kDelete);
    addCommonButton(shell_, contracts::button::kFilter);
    shell_._AddButton("Протокол|Протокол приема/передачи (Alt-P)"_win, Command::Journal, "journal", 'P');
    addCommonButton(shell_, contracts::button::kPrint);
    addCommonButton(shell_, contracts::button::kExit);
}

// The table is opened again first, because the filter and the list both work on it. The filter is
// set on each activation, since deactivate closes the table.
void SessionScreen::activate()
{
    screen_->table().resumeOpen();
    account::setCurQuery(account::QueueBase::Outgoing);
    screen_->table().setFilterHandle(_filterModem);
    lists_.activateStd(*screen_);
}

// Takes the steps of activate in reverse: the list is put away before the table under it closes.
void SessionScreen::deactivate()
{
    lists_.deactivateStd(*screen_);
    screen_->table().close();
}

void SessionScreen::handle(contracts::ModuleEvent& event)
{
    // What serve has dealt with comes back as None, and the list still receives the event with
    // that code.
    event.code = serve(event.code);
    screen_->onCommand(event);
}

Command SessionScreen::serve(Command command)
{
    switch (command) {
    case Command::Open:
        return Command::View;
    case Command::Delete:
        // Deleting needs both rights. The && stops at the first one missing, so the user sees one
        // refusal and not two.
        return isAllowed(Right::Delete) && isAllowed(Right::DeleteOthers) ? command : Command::None;
    case Command::Journal:
        if (isAllowed(Right::Session))
            showJournal(lists_.controls());
        return Command::None;
    case Command::Session:
        // std::exchange sets the flag and returns its old value. The first Session command reads
        // false and goes in; one that arrives during exchange() reads true and leaves without
        // touching the flag, which the first command clears when it is done.
        if (!std::exchange(isExchanging_, true)) {
            if (isAllowed(Right::Session))
                exchange();
            isExchanging_ = false;
        }
        return Command::None;
    default:
        return command;
    }
}

// Runs a session with an empty request, which means the connection dialog and the whole outgoing
// queue. The list is reloaded whatever the result, since a session that fails halfway may already
// have marked documents as sent. Only a cancelled dialog keeps the user here; any other result, a
// failure included, moves on to the answers.
void SessionScreen::exchange()
{
    const SessionResult result = runSession({});
    screen_->list().newTable();
    screen_->list().curTable(contracts::Anchor::Focused);
    if (result != SessionResult::Cancelled)
        shell_._CHANGE_NODE(contracts::kAnswersEntry);
}

void SessionScreen::drop()
{
    const std::string target = shell_.GetDropTarget();
    if (target.empty())
        return;
    // The lists object is shared between screens, so this list is made the current one before its
    // selection is read.
    lists_.setCurrentStd(*screen_);
    shell_.CallEntry(target, contracts::Origin::Session, contracts::Transfer::Move, lists_.selection());
    screen_->list().curTable(contracts::Anchor::Focused);
}

/// The entry's callbacks own the screen.
ModuleEntry entryOf(const std::shared_ptr<SessionScreen>& screen)
{
    ModuleEntry entry{
        .name = kEntryName, .caption = "Сеанс связи"_win, .picture = "exchange", .helpContext = kHelpContext};
    entry.activate = [screen](const ModuleEntry&, const ModuleEntry*) {
        screen->activate();
        return true;
    };
    entry.deactivate = [screen](const ModuleEntry&, const ModuleEntry*) { screen->deactivate(); };
    entry.event = [screen](const ModuleEntry&, contracts::ModuleEvent& event) { screen->handle(event); };
    return entry;
}

}  // namespace

EXPORTED bool _START(contracts::RegistrationTable& shell)
{
    return platform::guardExport(false, [&] {
        // Without the documents library there is no list to show, and the module declines to
        // start.
        auto* getLists = core::getFunction(contracts::kDocumentsLibrary, contracts::kGetEntry);
        if (!getLists)
            return false;
        const auto screen = std::make_shared<SessionScreen>(shell, *getLists());
        // The list comes first: an entry is registered only with a screen whose screen_ is set, as
        // its callbacks need. Buttons are then added only for an entry that the shell accepted.
        if (!screen->createList() || !shell._RegisterEntry(entryOf(screen)))
            return false;
        screen->addButtons();
        return true;
    });
}
CHECK_EXPORT(contracts::ScreenModuleExport{"_START"}, _START);

}  // namespace linkdesk
