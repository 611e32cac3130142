#include "contracts/crypto_module.h"
#include "contracts/shell_services.h"
#include "crypto/delta/dialogs/settings_dialog.h"
#include "crypto/delta/runs/run.h"
#include "crypto/delta/settings.h"
#include "crypto/providers/shared/dialogs/signature_chooser.h"
#include "crypto/providers/shared/module_entry.h"
#include "crypto/providers/shared/task_settings.h"
#include "kernel/data/binding/binding.h"
#include "view/host.h"
#include "view/messages.h"

#include <QString>

namespace sealdelta {
namespace {

using contracts::CryptoTask;
using providers::enterModule;
using providers::enterModuleVoid;

}  // namespace

EXPORTED void _SET_CODE(std::string_view caption, std::string_view /*parameter*/)
{
    enterModuleVoid([caption] {
        auto* mainWindow = core::getFunction(wxf::getMainModule(), contracts::kGetMainApplication);
        if (!mainWindow) {
            wxf::wxfWinErrorMessage("Ошибка получения ссылки на главное приложение"_win);
            return;
        }
        editSettings(providers::toWinText(caption), mainWindow());
        providers::unlockTaskMode();
    });
}
CHECK_EXPORT(contracts::kSetCode, _SET_CODE);

EXPORTED std::string _GET_SECTION_KEY()
{
    return std::string(kKeySection);
}
CHECK_EXPORT(contracts::kGetSectionKey, _GET_SECTION_KEY);

EXPORTED std::optional<WinText> _GETNAMEUSER()
{
    return enterModule([] { return providers::chooseSignature(kKeySection, "Выбор профиля"); });
}
CHECK_EXPORT(contracts::kGetNameUser, _GETNAMEUSER);

EXPORTED void _CODE_FUNC(CryptoTask& task)
{
    enterModuleVoid([&task] { runCoding(task, true); });
}
CHECK_EXPORT(contracts::kCodeFunc, _CODE_FUNC);

// The host's login over TCP/IP codes one file without the chooser, under the signature of its own prompt.
EXPORTED void _CODE_FUNC_NV(CryptoTask& task)
{
    enterModuleVoid([&task] { runCoding(task, false); });
}
CHECK_EXPORT(contracts::kCodeFuncNv, _CODE_FUNC_NV);

EXPORTED void _DECODE_FUNC(CryptoTask& task)
{
    enterModuleVoid([&task] { runDecoding(task); });
}
CHECK_EXPORT(contracts::kDecodeFunc, _DECODE_FUNC);

}  // namespace sealdelta
