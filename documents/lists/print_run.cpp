/*
 * Prints the selected documents one by one into a single batch and lets the user stop between
 * them. The batch's cancel button just records a request; _PRINT_CANCEL, polled after each
 * document and also handed to the printing code, turns it into a question and remembers the
 * answer.
 */
#include "documents/lists/print_run.h"

#include "account/user.h"
#include "documents/lists/opening.h"
#include "documents/printing/exports.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/tables/table.h"
#include "platform/os/export_guard.h"
#include "platform/os/file_system.h"
#include "view/messages.h"
#include "view/rights_check.h"

namespace docdesk {
namespace {

enum class Cancellation { None, Asked, Confirmed };
Cancellation cancellation = Cancellation::None;

}  // namespace

EXPORTED bool _PRINT_CANCEL()
{
    return platform::guardExport(true, [&] {
        // A refusal returns to None, so a later press asks again, while Confirmed answers further
        // polls without a question.
        if (cancellation == Cancellation::Asked)
            cancellation = wxf::wxfAnswerMessage("Прервать печать?"_dos) ? Cancellation::Confirmed : Cancellation::None;
        return cancellation == Cancellation::Confirmed;
    });
}
CHECK_EXPORT(contracts::kPrintCancel, _PRINT_CANCEL);

bool printRecords(contracts::DocumentList& list, std::string_view folder, account::QueueBase base,
                  const std::function<void()>& onPrinted)
{
    // An empty list would only open a preview of a blank sheet.
    if (list.getRange() == 0 || !wxf::checkRights(wxf::Right::Print, wxf::Refusal::Show))
        return false;

    const auto output = core::makeAName(account::getUserPath());
    core::unlockAName(true);
    if (!output) {
        wxf::errMsg(wxf::ErrorText::WriteDisk);
        return false;
    }

    // A Confirmed left from the previous run would end this one after its first document.
    cancellation = Cancellation::None;
    if (!_START_GENERATE([] { cancellation = Cancellation::Asked; }))
        return false;

    for (bool found = list.getFirstSelected(); found; found = list.getNextSelected()) {
        if (printDocument(list.getTable(), folder, base, *output, _ADD_GEN_FILE, _PRINT_CANCEL) && onPrinted)
            onPrinted();
        if (_PRINT_CANCEL())
            break;
    }
    list.curTable(contracts::Anchor::Bottom);

    // It may hold a decrypted letter.
    platform::removeFile(*output);
    // Reached after a break as well, so a cancelled batch is closed like a finished one.
    return _STOP_GENERATE();
}

}  // namespace docdesk
