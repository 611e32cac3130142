// Opening and processing a letter. The lists' hooks are in list_hooks.cpp.

#include "account/queue_row.h"
#include "account/user.h"
#include "contracts/document_type.h"
#include "contracts/letter_updates.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/paths.h"
#include "modules/letterdesk/update_journal.h"
#include "modules/letterdesk/updates.h"
#include "modules/letterdesk/window/letter_window.h"
#include "platform/os/export_guard.h"
#include "platform/os/file_name.h"
#include "platform/ui/dialog.h"
#include "view/host.h"
#include "view/messages.h"
#include "view/session.h"

namespace letterdesk {

using contracts::ProcessResult;
using contracts::ShowResult;

EXPORTED ShowResult _showTask(int type, std::string_view fileName, std::string_view folder, std::string_view, bool)
{
    return platform::guardExport(ShowResult::Failed, [&] {
        const auto book = readAddressBook();
        if (!book) {
            wxf::wxfErrorMessage("Ошибка чтения почтового каталога"_dos);
            return ShowResult::Failed;
        }
        auto* mainWindow = core::getFunction(wxf::getMainModule(), contracts::kGetMainApplication);
        if (!mainWindow) {
            wxf::wxfErrorMessage("Ошибка получения ссылки на главное приложение"_dos);
            return ShowResult::Failed;
        }

        // A new letter takes Draft's defaults: intact and without a box, so not from the bank.
        // Whether it can be edited then rests on isEditing() alone.
        auto draft =
            fileName.empty() ? Draft{.type = type} : Draft::open(type, core::checkPath(folder).append(fileName), *book);
        if (!draft)
            return ShowResult::Failed;

        // A damaged letter stays read only, because saving it would write back just the part that
        // could be read.
        const bool editable = wxf::isEditing() && draft->isIntact && !draft->isFromBank();
        // The lists mark a received letter as read only when they hear that it was shown.
        const ShowResult unsaved = draft->isFromBank() && draft->isIntact ? ShowResult::AsText : ShowResult::Failed;
        QWidget* above = ui::dialogParent();
        // The draft is moved into the window here, so editable and unsaved have to be worked out
        // before this line.
        TTLetter window(std::move(*draft), *book, editable, above ? above : mainWindow());
        return window.exec() == QDialog::Accepted ? ShowResult::AsForm : unsaved;
    });
}
CHECK_EXPORT(contracts::kShowTask, _showTask);

EXPORTED ProcessResult _PROC_DOC(core::DTable& row)
{
    return platform::guardExport(ProcessResult::Keep, [&] {
        // When no path comes out of the join, letter stays empty and the row is kept with the same
        // message as for a file that cannot be read.
        const auto path = platform::joinPlainName(account::getRecievePath(), account::QueueRow(row).dest());
        const auto letter = path ? LetterBox::open(*path) : std::nullopt;
        if (!letter || !letter->header().isComplete) {
            wxf::errMsg(letter ? wxf::ErrorText::RequestText : wxf::ErrorText::ReadRequest);
            return ProcessResult::Keep;
        }

        // A complaint and the returned result are independent: a result without a complaint still
        // keeps the row unless it is Installed.
        const UpdateResult result = installUpdates(row, *path, *letter);
        if (const std::string complaint = complaintAbout(result); !complaint.empty())
            wxf::wxfErrorMessage(complaint);
        return result == UpdateResult::Installed ? ProcessResult::Archive : ProcessResult::Keep;
    });
}
CHECK_EXPORT(contracts::kProcDoc, _PROC_DOC);

EXPORTED void _SETTLE_UPDATES()
{
    // Each LetterUpdates restart in the tests calls this after logging in and before the update
    // scripts run, so that a script does not start on half-placed files.
    platform::guardExport([] { UpdateJournal::settleAll(); });
}
CHECK_EXPORT(contracts::kSettleUpdates, _SETTLE_UPDATES);

EXPORTED void _SETTLE_DOC(std::string_view path)
{
    // The cast drops the outcome, so the caller learns nothing of it from this export.
    platform::guardExport([&] { static_cast<void>(settleUpdates(std::string(path))); });
}
CHECK_EXPORT(contracts::kSettleDocument, _SETTLE_DOC);

}  // namespace letterdesk
