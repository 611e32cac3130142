// enrolwizard serves the type of the registration letters that it queues: it opens them in the request viewer, gives
// their quick-view line and prints their registration forms. Creating one is running the wizard.

#include "contracts/document_type.h"
#include "crypto/providers/shared/module_entry.h"
#include "enrol/wizard/data_module.h"
#include "enrol/wizard/launcher.h"
#include "enrol/wizard/opened_letter.h"
#include "enrol/wizard/request_forms.h"
#include "enrol/wizard/request_viewer.h"
#include "platform/os/export_guard.h"
#include "platform/os/file_name.h"
#include "view/messages.h"

namespace enrolwizard {

EXPORTED contracts::ShowResult _showTask(int /*type*/, std::string_view fileName, std::string_view folder,
                                         std::string_view /*comment*/, bool /*exact*/)
{
    return providers::enterModule([&] {
        if (fileName.empty())
            return static_cast<contracts::ShowResult>(runWizard(static_cast<int>(WizardMode::NewKeys), wizardPages()));
        // The name comes from a queue row, so it may only name a file in that folder.
        const auto path = platform::joinPlainName(folder, fileName);
        if (!path) {
            wxf::errMsg(wxf::ErrorText::ReadRequest);
            return contracts::ShowResult::Failed;
        }
        Tdm module;
        OpenedLetter letter(module);
        if (letter.load(*path)) {
            TfView viewer(module);
            viewer.exec();
        }
        return contracts::ShowResult::Failed;
    });
}
CHECK_EXPORT(contracts::kShowTask, _showTask);

EXPORTED bool _QUICK_VIEW(core::DTable& /*row*/, std::string_view /*path*/, bool /*exact*/, int /*lineLimit*/,
                          const contracts::AddLine& addLine)
{
    return platform::guardExport(false, [&] {
        addLine("Мастерский запрос"_dos);
        return true;
    });
}
CHECK_EXPORT(contracts::kQuickView, _QUICK_VIEW);

// The lists call it inside a batch of their own, so the forms go into that one.
EXPORTED bool _PRINT_DOC(core::DTable& /*row*/, std::string_view path, std::string_view /*outputPath*/, bool /*exact*/,
                         const contracts::AddFile& /*addFile*/, const contracts::IsCancelled& /*isCancelled*/)
{
    return providers::enterModule([path] {
        Tdm module;
        OpenedLetter letter(module);
        if (!letter.load(path))
            return false;
        printRequestForms(module, kFewestCopies);
        return true;
    });
}
CHECK_EXPORT(contracts::kPrintDoc, _PRINT_DOC);

}  // namespace enrolwizard
