/*
 * Offers the module's entry points to the host and passes each call on to the dialogs and runs.
 * The settings key, the chooser and the runs all name the same section, so a signature picked in
 * one is looked up in the list that the other edits.
 */
#include "contracts/crypto_module.h"
#include "crypto/delta/dialogs/settings_dialog.h"
#include "crypto/delta/runs/run.h"
#include "crypto/delta/settings.h"
#include "crypto/providers/shared/dialogs/signature_chooser.h"
#include "crypto/providers/shared/module_entry.h"
#include "crypto/providers/shared/settings_entry.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/export_guard.h"

namespace sealdelta {

EXPORTED void _SET_CODE(std::string_view caption, std::string_view /*parameter*/)
{
    providers::showSettings(caption, editSettings);
}
CHECK_EXPORT(contracts::kSetCode, _SET_CODE);

EXPORTED std::string _GET_SECTION_KEY()
{
    // The constant is a string_view, so a string of its own is built for the caller.
    return platform::guardExport(std::string(), [] { return std::string(kKeySection); });
}
CHECK_EXPORT(contracts::kGetSectionKey, _GET_SECTION_KEY);

EXPORTED std::optional<WinText> _GETNAMEUSER()
{
    return providers::enterModule([] { return providers::chooseSignature(kKeySection, "Выбор профиля"); });
}
CHECK_EXPORT(contracts::kGetNameUser, _GETNAMEUSER);

// True brings up the module's chooser and its messages; false does without both.
RUN_ENTRY(_CODE_FUNC, contracts::kCodeFunc, runCoding(task, true));
// The host's login over TCP/IP codes one file without the chooser, under the signature of its own prompt.
RUN_ENTRY(_CODE_FUNC_NV, contracts::kCodeFuncNv, runCoding(task, false));
RUN_ENTRY(_DECODE_FUNC, contracts::kDecodeFunc, runDecoding(task));

}  // namespace sealdelta
