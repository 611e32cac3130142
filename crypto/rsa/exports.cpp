#include "contracts/crypto_module.h"
#include "crypto/providers/shared/task_settings.h"
#include "crypto/rsa/dialogs/key_wait_window.h"
#include "crypto/rsa/dialogs/settings_dialog.h"
#include "crypto/rsa/engine/source.h"
#include "crypto/rsa/runs/run.h"
#include "platform/ui/ui_thread.h"
#include "view/messages.h"

#include <algorithm>

namespace sealomega {
namespace {

using contracts::CryptoKeyPass;
using contracts::CryptoTask;

/// Does the work where its windows belong, as a transport may call from the session's thread, and lets no exception
/// out of the library.
void enter(const std::function<void()>& work)
{
    ui::runOnUiThread([&work] {
        try {
            work();
        } catch (const std::exception& error) {
            wxf::wxfErrorMessage(platform::dosFromUtf8(error.what()));
        }
    });
}

}  // namespace

EXPORTED void _SET_CODE(std::string_view caption, std::string_view /*parameter*/)
{
    enter([caption] {
        editSettings(providers::toWinText(caption));
        providers::unlockTaskMode();
    });
}
CHECK_EXPORT(contracts::kSetCode, _SET_CODE);

// This module shows its coding messages either way.
EXPORTED void _CODE_FUNC_N(CryptoTask& task, bool /*verbose*/)
{
    enter([&task] { runCoding(task, nullptr, waitForKey); });
}
CHECK_EXPORT(contracts::kCodeFuncN, _CODE_FUNC_N);

EXPORTED void _CODE_FUNC(CryptoTask& task)
{
    _CODE_FUNC_N(task, true);
}
CHECK_EXPORT(contracts::kCodeFunc, _CODE_FUNC);

EXPORTED void _CODE_FUNC_NV(CryptoTask& task)
{
    _CODE_FUNC_N(task, false);
}
CHECK_EXPORT(contracts::kCodeFuncNv, _CODE_FUNC_NV);

EXPORTED CryptoKeyPass* _CODE_FUNC_EXT(CryptoTask& task, CryptoKeyPass& keyPass)
{
    RunResult result = RunResult::Refused;
    enter([&] { result = runCoding(task, &keyPass, waitForKey); });
    keyPass.done = result == RunResult::Walked;
    return result == RunResult::Refused ? nullptr : &keyPass;
}
CHECK_EXPORT(contracts::kCodeFuncExt, _CODE_FUNC_EXT);

EXPORTED void _DECODE_FUNC(CryptoTask& task)
{
    enter([&task] { runDecoding(task, nullptr, waitForKey); });
}
CHECK_EXPORT(contracts::kDecodeFunc, _DECODE_FUNC);

EXPORTED void _DECODE_FUNC_EXT(CryptoTask& task, CryptoKeyPass& keyPass)
{
    enter([&] { keyPass.done = runDecoding(task, &keyPass, waitForKey) == RunResult::Walked; });
}
CHECK_EXPORT(contracts::kDecodeFuncExt, _DECODE_FUNC_EXT);

EXPORTED int _GET_MD5(unsigned char (&digest)[17], std::string_view file)
{
    std::optional<std::string> bytes;
    enter([&] { bytes = rsa::md5File(file); });
    if (!bytes)
        return 1;
    *std::ranges::copy(*bytes, digest).out = 0;
    return 0;
}
CHECK_EXPORT(contracts::kGetMd5, _GET_MD5);

}  // namespace sealomega
