// The screen of the imported documents that wait for a look, or for a correction, before they can be signed.

#include "account/queue_row.h"
#include "account/user.h"
#include "account/user_lock.h"
#include "contracts/document_lists.h"
#include "contracts/toolbar_buttons.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/table.h"
#include "modules/intakedesk/import_batch.h"
#include "modules/intakedesk/importer.h"
#include "platform/os/export_guard.h"
#include "view/messages.h"
#include "view/rights_check.h"

namespace intakedesk {
namespace {

using contracts::Command;
using contracts::ModuleEntry;
using contracts::Origin;
using wxf::Refusal;
using wxf::Right;

// Used both as the entry's name in the shell and as the menu name of its list, so a change here
// alters both.
constexpr char kEntryName[] = "IMPORT";
constexpr int kHelpContext = 400;
constexpr int kCommentWidth = 150;

/// One of the buttons that every document screen shows alike.
void addCommonButton(contracts::RegistrationTable& shell, const contracts::ToolbarButton& button)
{
    shell._AddButton(DOS2WIN(button.caption), button.command, button.picture, button.key);
    if (button.secondKey != contracts::kNoHotKey)
        shell._AddButton(button.command, button.secondKey);
}

// The closures that install() hands to the shell own the screen, while the list's callbacks hold
// only a bare this. control_ stays null until createList() succeeds, and nearly every other method
// goes through it or table(), so createList() must come first.
class ImportScreen {
public:
    ImportScreen(contracts::RegistrationTable& shell, contracts::StdEntryTable& lists) : shell_(shell), lists_(lists) {}

    /// The shell's entry owns the screen from here on.
    static bool install(const std::shared_ptr<ImportScreen>& screen)
    {
        // Without a list nothing has been registered yet, so no closure holds the screen and it
        // goes with the caller's pointer.
        if (!screen->createList())
            return false;
        screen->shell_._RegisterEntry({
            .name = kEntryName,
            .caption = "Импорт документов"_win,
            .picture = "import",
            .helpContext = kHelpContext,
            .activate = [screen](const ModuleEntry&, const ModuleEntry*) { return screen->activate(); },
            .deactivate = [screen](const ModuleEntry&, const ModuleEntry*) { screen->deactivate(); },
            .event = [screen](const ModuleEntry&, contracts::ModuleEvent& event) { screen->handle(event); },
        });
        screen->addButtons();
        // Comes after createList(), as it closes the list's table at its end.
        screen->importAtStart();
        return true;
    }

private:
    bool createList()
    {
        contracts::ListDescription description{
            .base = account::QueueBase::Outgoing, .folder = account::getSendPath(), .menuName = kEntryName};
        // Without transfer the list gets neither callback, so no drag can start from it.
        if (allowsTransfer_) {
            description.beginDrag = [this] {
                shell_.SetDragData(Origin::Import);
                return true;
            };
            description.drop = [this] { drop(); };
        }
        control_ = lists_.createStd(shell_, std::move(description));
        if (!control_)
            return false;

        control_->list().insertFieldCol(table().field(account::column::kComment), kCommentWidth, "Комментарий"_dos, {},
                                        {"document"});
        control_->list().setBitmapFunc([](int column, int) { return column == 0 ? 0 : -1; });
        return true;
    }

    void addButtons()
    {
        shell_._AddButton("Импорт|Импорт документов (Alt-I)"_win, Command::Import, "import", 'I');
        shell_._AddButton("Редакт.|Редактирование документа (ENTER или Alt-E)"_win, Command::Edit, "edit", 'E');
        shell_._AddButton(Command::Edit, contracts::kNoHotKey);
        if (allowsTransfer_)
            shell_._AddButton("На подпись|Перенос документов в очередь\n'Подготовка документов' (Alt-B)"_win,
                              Command::MoveToPreparation, "move", 'B');
        addCommonButton(shell_, contracts::button::kDelete);
        addCommonButton(shell_, contracts::button::kFilter);
        addCommonButton(shell_, contracts::button::kPrint);
        addCommonButton(shell_, contracts::button::kExit);
    }

    void importAtStart()
    {
        // Held to the end of the method, as settleImport() requires. If another user has it, the
        // start goes on without an import and without a message.
        const account::UserLock lock(account::LockSlot::Import);
        if (!lock)
            return;
        // Whoever starts takes back what a stopped import left, before anyone sees it; what cannot be settled now
        // the next import tries again, and tells.
        static_cast<void>(settleImport());
        // Checked only after settling, so a user without the import right still clears up a
        // stopped import. The refusal is silent because nobody asked for this import.
        if (wxf::checkRights(Right::Import, Refusal::Silent))
            importAutomatically();
        // The screen is not active yet; activate() opens the table again.
        table().close();
    }

    bool activate()
    {
        account::setCurQuery(account::QueueBase::Outgoing);
        // The outgoing queue also holds documents of other statuses, such as those already sent to
        // preparation; this list shows only the imported ones.
        table().setFilterHandle(
            [](core::DTable& queue) { return account::QueueRow(queue).status() == account::QueueStatus::Imported; });
        // A failure is reported but does not keep the screen from opening; handle() tries to open
        // the table again at each event.
        if (!table().resumeOpen())
            wxf::errMsg(wxf::ErrorText::OpenQueue);
        lists_.activateStd(*control_);
        return true;
    }

    void deactivate()
    {
        lists_.deactivateStd(*control_);
        table().close();
    }

    void handle(contracts::ModuleEvent& event)
    {
        // The table is shared, and any of its users may have closed it.
        table().resumeOpen();

        // Turned into Edit first, so that the checks below and the list see one command for both.
        if (event.code == Command::Open)
            event.code = Command::Edit;
        if (event.code == Command::Import)
            runImport(event.text);
        // A command already done or refused still reaches the list, but as None. Import, for
        // example, runs above and must not be acted on a second time.
        if (event.code == Command::Import || !isAllowed(event.code))
            event.code = Command::None;
        control_->onCommand(event);
    }

    [[nodiscard]] bool isAllowed(Command code) const
    {
        // Deleting needs both rights; when the first is missing, the second is not checked.
        if (code == Command::Delete)
            return wxf::checkRights(Right::Delete, Refusal::Show) &&
                   wxf::checkRights(Right::DeletePrepared, Refusal::Show);
        return code != Command::MoveToPreparation || allowsTransfer_;
    }

    void runImport(std::string_view pluginId)
    {
        if (!wxf::checkRights(Right::Import, Refusal::Show))
            return;
        // Held until return, so it covers the plug-in's run and the list's renewal.
        const account::UserLock lock(account::LockSlot::Import);
        if (!lock)
            return wxf::wxfErrorMessage("Извините, но в данный момент импорт делает другой пользователь"_dos);
        lists_.offerPlugin(shell_, kImportSection, pluginId, importByHand);
        // Renewed whatever came of the import, since even a failed one may have settled an earlier
        // batch and so changed the queue.
        control_->list().newTable();
    }

    void drop()
    {
        const std::string target = shell_.GetDropTarget();
        if (target.empty())
            return;
        // selection() names no list, so this one is made current before it is asked.
        lists_.setCurrentStd(*control_);
        shell_.CallEntry(target, Origin::Import, contracts::Transfer::Move, lists_.selection());
    }

    core::DTable& table() { return control_->table(); }

    contracts::RegistrationTable& shell_;
    contracts::StdEntryTable& lists_;
    contracts::std_control* control_ = nullptr;
    // Read once, when the screen is made, so that the button, the drag callbacks and isAllowed()
    // agree for its whole life. Mode 0 allows transfer; with mode 1 the button and callbacks are
    // absent and the command is refused.
    const bool allowsTransfer_ = account::settingNumber(kImportSection, "mode") == 0;
};

}  // namespace
}  // namespace intakedesk

EXPORTED bool _IMPORT(contracts::RegistrationTable& shell)
{
    return platform::guardExport(false, [&] {
        using intakedesk::ImportScreen;
        auto* getEntry = core::getFunction(contracts::kDocumentsLibrary, contracts::kGetEntry);
        // A null getEntry gives false before it is called, and no screen is made.
        return getEntry && ImportScreen::install(std::make_shared<ImportScreen>(shell, *getEntry()));
    });
}
CHECK_EXPORT(contracts::ScreenModuleExport{"_IMPORT"}, _IMPORT);
