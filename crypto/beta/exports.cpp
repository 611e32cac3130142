/*
 * Binds the names the host calls to this module's functions for settings, coding, decoding,
 * carrier keys and queued certificate requests. The wrappers hold no logic of their own: they drop
 * the arguments this module has no use for and pass the rest on, mostly through enterModule.
 * Beside each hand-written entry, CHECK_EXPORT names the contract constant it belongs to, so a
 * changed signature has to be considered together with the contract.
 */
#include "contracts/carrier_key_module.h"
#include "contracts/crypto_module.h"
#include "contracts/document_type.h"
#include "crypto/beta/dialogs/settings_dialog.h"
#include "crypto/beta/keys/certificate_request.h"
#include "crypto/beta/keys/key_generation.h"
#include "crypto/beta/requests/request_document.h"
#include "crypto/beta/runs/run.h"
#include "crypto/providers/shared/module_entry.h"
#include "crypto/providers/shared/requests/request_print.h"
#include "crypto/providers/shared/settings_entry.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/export_guard.h"

namespace sealbeta {
namespace {

using providers::enterModule;

}  // namespace

EXPORTED void _SET_CODE(std::string_view caption, std::string_view /*parameter*/)
{
    // editSettings is handed over as a function and not called here, so showSettings decides
    // whether and when the dialog opens.
    providers::showSettings(caption, editSettings);
}
CHECK_EXPORT(contracts::kSetCode, _SET_CODE);

// Both coding entries run the same runCoding on the task; only the flag differs.
RUN_ENTRY(_CODE_FUNC, contracts::kCodeFunc, runCoding(task, true));
// The host's login over TCP/IP codes one file without showing anything.
RUN_ENTRY(_CODE_FUNC_NV, contracts::kCodeFuncNv, runCoding(task, false));
RUN_ENTRY(_DECODE_FUNC, contracts::kDecodeFunc, runDecoding(task));

EXPORTED int _MAKEKEY(bool createCarrier, std::string_view carrierPath)
{
    // The empty password means a key without one, so the result equals that of _MAKEKEY_PSW with
    // an empty password.
    return enterModule([&] { return makeKey(createCarrier, carrierPath, {}); });
}
CHECK_EXPORT(contracts::carrier::kMakeKey, _MAKEKEY);

EXPORTED int _MAKEKEY_PSW(bool createCarrier, std::string_view carrierPath, std::string_view password)
{
    return enterModule([&] { return makeKey(createCarrier, carrierPath, password); });
}
CHECK_EXPORT(contracts::carrier::kMakeKeyPsw, _MAKEKEY_PSW);

EXPORTED int _CHANGE_KEY_PSW(std::string_view carrierPath, std::string_view keyFile, std::string_view password)
{
    // protectKey offers an empty old password, so this suits a key file that has none yet; it does
    // not exchange one password for another.
    return enterModule([&] { return protectKey(carrierPath, keyFile, password); });
}
CHECK_EXPORT(contracts::carrier::kChangeKeyPsw, _CHANGE_KEY_PSW);

EXPORTED int _MAKESERT(const contracts::NameFields& subject, std::string_view requestFile, std::string_view carrierPath,
                       std::string_view password)
{
    return enterModule([&] { return makeRequest(subject, requestFile, carrierPath, password); });
}
CHECK_EXPORT(contracts::carrier::kMakeSert, _MAKESERT);

// The certificate requests that the settings queue are documents of their own type, served here.

EXPORTED contracts::ShowResult _showTask(int /*type*/, std::string_view fileName, std::string_view folder,
                                         std::string_view /*comment*/, bool /*exact*/)
{
    // The type, comment and exactness are ignored because a request has just one read-only view.
    return enterModule([&] { return showRequest(fileName, folder); });
}
CHECK_EXPORT(contracts::kShowTask, _showTask);

EXPORTED bool _QUICK_VIEW(core::DTable& /*row*/, std::string_view path, bool /*exact*/, int /*lineLimit*/,
                          const contracts::AddLine& addLine)
{
    // An unreadable request still gives true: quickViewRequest turns the failure into a line of
    // the pane.
    return platform::guardExport(false, [&] {
        quickViewRequest(path, addLine);
        return true;
    });
}
CHECK_EXPORT(contracts::kQuickView, _QUICK_VIEW);

EXPORTED bool _PRINT_DOC(core::DTable& /*row*/, std::string_view path, std::string_view outputPath, bool /*exact*/,
                         const contracts::AddFile& addFile, const contracts::IsCancelled& /*isCancelled*/)
{
    return enterModule([&] { return providers::printRequestDocument(path, outputPath, addFile); });
}
CHECK_EXPORT(contracts::kPrintDoc, _PRINT_DOC);

}  // namespace sealbeta
