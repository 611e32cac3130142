#include "account/user_lock.h"
#include "contracts/document_type.h"
#include "crypto/providers/shared/module_entry.h"
#include "enrol/classic/dialogs/dialogs.h"
#include "enrol/classic/request_window.h"
#include "platform/os/export_guard.h"
#include "platform/ui/dialog.h"
#include "view/messages.h"

namespace enrolclassic {
namespace {

using contracts::ShowResult;

/// The organisation and its first signature are asked before the window opens; without them there is nothing to
/// show.
void runRequestMaker()
{
    ScreenDialogs dialogs;
    Tdm dm(dialogs);
    if (dm.editOrganisation(true) && dm.newSignature() == DialogResult::Ok) {
        TfMakeReq window(dm, ui::dialogParent());
        window.exec();
    }
}

}  // namespace

EXPORTED ShowResult _showTask(int /*type*/, std::string_view fileName, std::string_view /*folder*/,
                              std::string_view /*comment*/, bool /*exact*/)
{
    return providers::enterModule([fileName] {
        if (!fileName.empty()) {
            wxf::wxfErrorMessage("Редактирование данного типа документа не поддерживается."_dos);
            return ShowResult::Failed;
        }
        runRequestMaker();
        account::unlockUserMode(account::LockSlot::CryptoSettings);
        return ShowResult::AsText;
    });
}
CHECK_EXPORT(contracts::kShowTask, _showTask);

EXPORTED bool _QUICK_VIEW(core::DTable& /*row*/, std::string_view /*path*/, bool /*exact*/, int /*lineLimit*/,
                          const contracts::AddLine& addLine)
{
    return platform::guardExport(false, [&] {
        addLine("Запрос на подключение новой организации"_dos);
        return true;
    });
}
CHECK_EXPORT(contracts::kQuickView, _QUICK_VIEW);

}  // namespace enrolclassic
