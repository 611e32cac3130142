// Every hook unwraps the request and hands its document to the view engine's own hook.

#include "account/document_types.h"
#include "account/guid.h"
#include "account/user.h"
#include "contracts/document_lists.h"
#include "contracts/document_type.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/simple_task.h"
#include "modules/acceptdesk/accept_request.h"
#include "modules/acceptdesk/signatures_panel.h"
#include "platform/os/export_guard.h"
#include "platform/os/format_text.h"
#include "view/form.h"
#include "view/messages.h"
#include "view/session.h"
#include "view/views.h"

#include <QScopedValueRollback>

namespace acceptdesk {
namespace {

using contracts::ProcessResult;
using contracts::ShowResult;

/// That of the view which is being opened: the engine calls _addInit without a word about its caller.
Choice* currentChoice = nullptr;

// The engine gets the bare file name and the user folder, so it opens the unwrapped scratch and
// not the wrapper. The request must outlive this call, because its destructor ends the scratch's
// life.
ShowResult showReadOnly(const TAcceptRequest& request, int type, std::string_view comment, bool exact, Choice& choice)
{
    // _addInit finds `choice` through this pointer while wxfShowTask runs. The former value comes
    // back on every way out, an exception included, so the pointer never outlasts the caller's
    // local, and a view opened from within another gives the outer one its own choice back.
    const QScopedValueRollback current(currentChoice, &choice);
    const wxf::EditingScope readOnly(false);
    return wxf::wxfShowTask(type, core::getFileName(request.path()), account::getUserPath(), comment, exact);
}

}  // namespace

EXPORTED ShowResult _showTask(int type, std::string_view fileName, std::string_view folder, std::string_view comment,
                              bool exact)
{
    return platform::guardExport(ShowResult::Failed, [&] {
        // An empty name asks for a new document, and there is no request to unwrap for one.
        if (fileName.empty()) {
            wxf::wxfWinErrorMessage("Создание новых документов не поддерживается."_win);
            return ShowResult::Failed;
        }
        const std::string path = core::checkPath(folder).append(fileName);
        Choice choice;
        ShowResult result = ShowResult::Failed;
        {
            // The unwrapped copy lives as long as the window that shows it, and is gone before the decision begins.
            const TAcceptRequest request(path, type);
            if (!request) {
                // The constructor may have told the user already that the file is no request; only
                // the other errors still need a message.
                if (!request.wasReported())
                    wxf::errMsg(wxf::ErrorText::ReadRequest);
                return ShowResult::Failed;
            }
            // Settled before showReadOnly opens its own EditingScope, so that isEditing() answers
            // for the caller's mode. A type with AFLAG 2, open on the row of the outgoing queue,
            // gives Role::Acceptance, and the panel then offers to refuse it. Role::Request may
            // pass here too, but the panel makes no button for it.
            choice.offered = wxf::isEditing() && isBeingPrepared(path) ? roleOf(type) : Role::None;
            result = showReadOnly(request, type, comment, exact, choice);
        }
        // The optional is tested, not its text: an empty reason is how the panel says that a
        // refusal is taken back. The result returned below stays that of the view, however the
        // decision ends, since reverseDecision shows its own failures.
        if (choice.reason)
            reverseDecision(path, type, comment, *choice.reason);
        return result;
    });
}
CHECK_EXPORT(contracts::kShowTask, _showTask);

EXPORTED int _addInit(int type, core::SimpleTask& task, int, wxf::WXObject& form)
{
    platform::guardExport([&] {
        // Without a widget to hold the panel, or outside a view opened by showReadOnly, the form
        // is left as the engine made it.
        if (QWidget* window = form.control ? form.control->widget() : nullptr; window && currentChoice) {
            // The signers are read from the document's own record, found by the name of its type,
            // and not from the request's first line.
            const core::SimpleRecord& document = task.record(account::getNameByType(type));
            addSignaturesPanel(*window, document.asString(kFirstSignerKey), document.asString(kSecondSignerKey),
                               *currentChoice);
        }
    });
    return 0;
}
CHECK_EXPORT(contracts::kAddInit, _addInit);

// Nothing to release: the panel joined the form's layout, so Qt deletes it together with the form.
EXPORTED int _closeInit(int)
{
    return 0;
}
CHECK_EXPORT(contracts::kCloseInit, _closeInit);

EXPORTED bool _QUICK_VIEW(core::DTable& row, std::string_view path, bool exact, int lineLimit,
                          const contracts::AddLine& addLine)
{
    return platform::guardExport(false, [&] {
        const TAcceptRequest request(path, account::QueueRow(row).type());
        // The number is the enumerator's value: a request with Error::NoDocument gives a line with
        // 4.
        if (!request)
            addLine(formatText("~4Ошибка %d при чтении сообщения"_dos, static_cast<int>(request.error())));
        else if (auto* quickView = core::getFunction(wxf::kEngineLibrary, contracts::kQuickView))
            quickView(row, request.path(), exact, lineLimit, addLine);
        // False on every path, whether the lines came from the engine, from the error or not at
        // all.
        return false;
    });
}
CHECK_EXPORT(contracts::kQuickView, _QUICK_VIEW);

// The two callbacks of the caller stay unused; the engine's hook is given those of the documents
// library instead.
EXPORTED bool _PRINT_DOC(core::DTable& row, std::string_view path, std::string_view outputPath, bool exact,
                         const contracts::AddFile&, const contracts::IsCancelled&)
{
    return platform::guardExport(false, [&] {
        // The lists mark a document read when this says that it was printed.
        const TAcceptRequest request(path, account::QueueRow(row).type());
        auto* print = core::getFunction(wxf::kEngineLibrary, contracts::kPrintDoc);
        if (!request || !print)
            return false;

        auto* addFile = core::getFunction(account::kDocumentsLibrary, contracts::kAddGenFile);
        auto* isCancelled = core::getFunction(account::kDocumentsLibrary, contracts::kPrintCancel);
        if (!addFile || !isCancelled) {
            wxf::wxfWinErrorMessage("Ошибка DLL печати"_win);
            return false;
        }
        // The scratch goes when `request` does, right after this call, so its path is good only
        // until the engine's hook returns.
        return print(row, request.path(), outputPath, exact, addFile, isCancelled);
    });
}
CHECK_EXPORT(contracts::kPrintDoc, _PRINT_DOC);

EXPORTED ProcessResult _PROC_DOC(core::DTable& table)
{
    return platform::guardExport(ProcessResult::Keep, [&] {
        const account::QueueRow row(table);
        // Only a type whose AFLAG is 1 is taken into preparation. A failed forwarding yields Keep,
        // after forwardRequest has shown why.
        if (roleOf(row.type()) != Role::Request)
            return ProcessResult::Archive;
        return forwardRequest(row) ? ProcessResult::Consumed : ProcessResult::Keep;
    });
}
CHECK_EXPORT(contracts::kProcDoc, _PROC_DOC);

}  // namespace acceptdesk
