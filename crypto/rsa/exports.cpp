/*
 * Publishes the entry points of the module, which turn a host call into the settings dialog, a
 * coding or decoding run, or an MD5 digest. The runs get waitForKey as their way to wait for a
 * key. Where the call brings no key pass they get null, which makes the run interactive; a key
 * pass supplies the signer instead.
 */
#include "contracts/crypto_module.h"
#include "crypto/providers/shared/module_entry.h"
#include "crypto/providers/shared/settings_entry.h"
#include "crypto/providers/shared/task_settings.h"
#include "crypto/rsa/dialogs/key_wait_window.h"
#include "crypto/rsa/dialogs/settings_dialog.h"
#include "crypto/rsa/engine/source.h"
#include "crypto/rsa/runs/run.h"

#include <algorithm>

namespace sealomega {
namespace {

using contracts::CryptoKeyPass;
using contracts::CryptoTask;
using providers::enterModuleVoid;

}  // namespace

EXPORTED void _SET_CODE(std::string_view caption, std::string_view /*parameter*/)
{
    providers::showSettings(caption, editSettings);
}
CHECK_EXPORT(contracts::kSetCode, _SET_CODE);

// This module shows its coding messages either way.
EXPORTED void _CODE_FUNC_N(CryptoTask& task, bool /*verbose*/)
{
    enterModuleVoid([&task] { runCoding(task, nullptr, waitForKey); });
}
CHECK_EXPORT(contracts::kCodeFuncN, _CODE_FUNC_N);

RUN_ENTRY(_CODE_FUNC, contracts::kCodeFunc, runCoding(task, nullptr, waitForKey));
RUN_ENTRY(_CODE_FUNC_NV, contracts::kCodeFuncNv, runCoding(task, nullptr, waitForKey));
RUN_ENTRY(_DECODE_FUNC, contracts::kDecodeFunc, runDecoding(task, nullptr, waitForKey));

EXPORTED CryptoKeyPass* _CODE_FUNC_EXT(CryptoTask& task, CryptoKeyPass& keyPass)
{
    // Only Refused gives null. NoSigner still returns the key pass, with done false, so the caller
    // can tell the two apart.
    const RunResult result = providers::enterModule([&] { return runCoding(task, &keyPass, waitForKey); });
    keyPass.done = result == RunResult::Walked;
    return result == RunResult::Refused ? nullptr : &keyPass;
}
CHECK_EXPORT(contracts::kCodeFuncExt, _CODE_FUNC_EXT);

EXPORTED void _DECODE_FUNC_EXT(CryptoTask& task, CryptoKeyPass& keyPass)
{
    enterModuleVoid([&] { keyPass.done = runDecoding(task, &keyPass, waitForKey) == RunResult::Walked; });
}
CHECK_EXPORT(contracts::kDecodeFuncExt, _DECODE_FUNC_EXT);

EXPORTED int _GET_MD5(unsigned char (&digest)[17], std::string_view file)
{
    // The digest bytes are followed by a zero, written where copy() ended, so 16 bytes fill the
    // array of 17. If the digest fails, the array stays as it was.
    const bool digested = providers::enterModule([&] {
        const std::optional<std::string> bytes = rsa::md5File(file);
        if (bytes)
            *std::ranges::copy(*bytes, digest).out = 0;
        return bytes.has_value();
    });
    // Zero means success here, the reverse of the bool.
    return digested ? 0 : 1;
}
CHECK_EXPORT(contracts::kGetMd5, _GET_MD5);

}  // namespace sealomega
