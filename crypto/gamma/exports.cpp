/*
 * Publishes the module's operations to the host as thin entries that forward to the settings
 * dialog, the runs, the key operations and the single-file functions. CHECK_EXPORT pairs an entry
 * with its name in contracts, so a signature changes in both places or in neither. The bodies run
 * inside a guard, and where guardExport gets a value first, that is the answer for a call that
 * fails. The coding and decoding entries share two run functions and differ in where the signer
 * comes from, in whether messages appear and in what they report back.
 */
#include "contracts/crypto_module.h"
#include "contracts/token_module.h"
#include "crypto/gamma/command_entry.h"
#include "crypto/gamma/dialogs/settings_dialog.h"
#include "crypto/gamma/keys/key_entries.h"
#include "crypto/gamma/runs/run.h"
#include "crypto/gamma/settings.h"
#include "crypto/gamma/token/library.h"
#include "crypto/providers/shared/module_entry.h"
#include "crypto/providers/shared/settings_entry.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/export_guard.h"

namespace sealgamma {
namespace {

using contracts::CryptoKeyPass;
using contracts::CryptoTask;

}  // namespace

// The second argument is there for the contract's signature and is ignored. editSettings is handed
// over as a callback, so showSettings decides when the dialog is opened.
EXPORTED void _SET_CODE(std::string_view caption, std::string_view /*parameter*/)
{
    platform::guardExport([caption] { providers::showSettings(caption, editSettings); });
}
CHECK_EXPORT(contracts::kSetCode, _SET_CODE);

// The same constant that the dialog edits and the runs ask with, returned as a string of the
// caller's own.
EXPORTED std::string _GET_SECTION_KEY()
{
    return platform::guardExport(std::string(), [] { return std::string(kKeySection); });
}
CHECK_EXPORT(contracts::kGetSectionKey, _GET_SECTION_KEY);

EXPORTED std::string _GET_BANK_SECTION()
{
    return platform::guardExport(std::string(), [] { return std::string(kBankSection); });
}
CHECK_EXPORT(contracts::kGetBankSection, _GET_BANK_SECTION);

// The host chooses here whether messages appear; _CODE_FUNC fixes that at true and _CODE_FUNC_NV
// at false. In all three the signer comes from the prompt, and whether the run started is not
// passed back.
EXPORTED void _CODE_FUNC_N(CryptoTask& task, bool verbose)
{
    providers::enterModuleVoid([&task, verbose] { std::ignore = runCoding(task, nullptr, verbose); });
}
CHECK_EXPORT(contracts::kCodeFuncN, _CODE_FUNC_N);

RUN_ENTRY(_CODE_FUNC, contracts::kCodeFunc, std::ignore = runCoding(task, nullptr, true));
RUN_ENTRY(_CODE_FUNC_NV, contracts::kCodeFuncNv, std::ignore = runCoding(task, nullptr, false));

// The signer comes from keyPass, so nobody is asked and the run is silent. The result is the
// caller's own object or null, never a new one to free. It tells that the run started, not that
// every document succeeded.
EXPORTED CryptoKeyPass* _CODE_FUNC_EXT(CryptoTask& task, CryptoKeyPass& keyPass)
{
    keyPass.done = providers::enterModule([&] { return runCoding(task, &keyPass, false) == RunStart::Walked; });
    return keyPass.done ? &keyPass : nullptr;
}
CHECK_EXPORT(contracts::kCodeFuncExt, _CODE_FUNC_EXT);

// Without a keyPass the decoding run asks for the key and shows its messages.
RUN_ENTRY(_DECODE_FUNC, contracts::kDecodeFunc, std::ignore = runDecoding(task, nullptr));

// `done` tells that the run could not start; no host reads it after decoding.
EXPORTED void _DECODE_FUNC_EXT(CryptoTask& task, CryptoKeyPass& keyPass)
{
    keyPass.done = providers::enterModule([&] { return runDecoding(task, &keyPass) == RunStart::NotStarted; });
}
CHECK_EXPORT(contracts::kDecodeFuncExt, _DECODE_FUNC_EXT);

// Any code but ZBR_OK becomes an empty result. makeKey shows no message either, so a host of this
// entry learns that no key was made, but not why.
EXPORTED std::optional<contracts::TokenKey> _MAKEKEY(std::string_view pubDir, std::string_view secDir,
                                                     const WinText& name, const WinText& password,
                                                     std::string_view created, std::string_view valid)
{
    return providers::enterModule([&]() -> std::optional<contracts::TokenKey> {
        const MadeKey made = makeKey(pubDir, secDir, name, password, created, valid);
        return made.code == ZBR_OK ? std::optional(made.key) : std::nullopt;
    });
}
CHECK_EXPORT(contracts::kMakeKey, _MAKEKEY);

// Without secDir only the public record is read. An empty result has already been explained to the
// user by readKey.
EXPORTED std::optional<contracts::TokenKey> _KEYINFO(std::string_view pubDir, std::optional<std::string_view> secDir,
                                                     const WinText& name, const WinText& password)
{
    return providers::enterModule([&] { return readKey(pubDir, secDir, name, password); });
}
CHECK_EXPORT(contracts::kKeyInfo, _KEYINFO);

EXPORTED bool _CHANGEPSW(std::string_view secDir, const WinText& name, const WinText& oldPassword,
                         const WinText& newPassword)
{
    return providers::enterModule([&] { return changePassword(secDir, name, oldPassword, newPassword); });
}
CHECK_EXPORT(contracts::kChangePassword, _CHANGEPSW);

// Passes the library's code on as it is and shows nothing, so the caller has to compare it with
// ZBR_OK.
EXPORTED int _ADDPUBKEY(std::string_view pubDir, const WinText& name, std::string_view recordFile)
{
    return providers::enterModule([&] { return addPublicKey(pubDir, name, recordFile); });
}
CHECK_EXPORT(contracts::kAddPublicKey, _ADDPUBKEY);

EXPORTED contracts::CardResult _PRINTCARD(const contracts::KeyCard& card)
{
    return providers::enterModule([&] { return printCard(card); });
}
CHECK_EXPORT(contracts::kPrintCard, _PRINTCARD);

// Needs no folder or key: the dates are today's and the end of validity by the rules, ready to be
// passed to _MAKEKEY.
EXPORTED contracts::KeyDates _GET_KEY_DATE()
{
    return platform::guardExport(contracts::KeyDates(), [] { return keyDatesOfToday(); });
}
CHECK_EXPORT(contracts::kGetKeyDate, _GET_KEY_DATE);

// The operations for single files run without windows, on whatever thread calls them.

EXPORTED int _UKT_SIGN(std::string_view inFile, std::string_view outFile, std::string_view pubDir,
                       std::string_view secDir, const WinText& name, const WinText& password)
{
    // ZBR_FAILED stands in for a call that could not finish, so a caller has a single kind of
    // result to test.
    return platform::guardExport<int>(ZBR_FAILED, [&] {
        return signFile({inFile, outFile, pubDir, secDir, name, password});
    });
}
CHECK_EXPORT(contracts::kUktSign, _UKT_SIGN);

// The first six arguments have the same meaning in all three file operations; the recipients are
// passed beside them because only encryption has several.
EXPORTED int _UKT_CODE(std::string_view inFile, std::string_view outFile, std::string_view pubDir,
                       std::string_view secDir, const WinText& name, const WinText& password,
                       std::span<const WinText> recipients)
{
    return platform::guardExport<int>(ZBR_FAILED, [&] {
        return encryptFile({inFile, outFile, pubDir, secDir, name, password}, recipients);
    });
}
CHECK_EXPORT(contracts::kUktCode, _UKT_CODE);

// The mirror of _UKT_CODE, with one sender in place of the recipients.
EXPORTED int _UKT_DECODE(std::string_view inFile, std::string_view outFile, std::string_view pubDir,
                         std::string_view secDir, const WinText& name, const WinText& password, const WinText& sender)
{
    return platform::guardExport<int>(ZBR_FAILED, [&] {
        return decryptFile({inFile, outFile, pubDir, secDir, name, password}, sender);
    });
}
CHECK_EXPORT(contracts::kUktDecode, _UKT_DECODE);

// One entry for all three file operations, with name, password and the rest packed into params.
// For {"A", "p", "B", "C"} the key is A with password p; Encrypt takes B and C as recipients,
// Decrypt takes B as the sender and ignores C, and Sign uses neither.
EXPORTED int _UKT(int operation, std::string_view inFile, std::string_view outFile, std::string_view pubDir,
                  std::string_view secDir, std::span<const WinText> params)
{
    return platform::guardExport<int>(ZBR_FAILED, [&] {
        constexpr std::size_t kKeyParams = 2;
        // A named object, because the references below may bind to it and it has to outlive them.
        const WinText none;
        const WinText& name = params.size() > 0 ? params[0] : none;
        const WinText& password = params.size() > 1 ? params[1] : none;
        // subspan with an offset beyond the size is undefined, so a list of fewer than two has to
        // be caught first. Two or fewer leave an empty rest.
        const auto rest = params.size() > kKeyParams ? params.subspan(kKeyParams) : std::span<const WinText>();
        switch (static_cast<contracts::FileOperation>(operation)) {
        case contracts::FileOperation::Encrypt:
            return _UKT_CODE(inFile, outFile, pubDir, secDir, name, password, rest);
        case contracts::FileOperation::Decrypt:
            // A missing sender is passed on as an empty name instead of being refused here.
            return _UKT_DECODE(inFile, outFile, pubDir, secDir, name, password, rest.empty() ? none : rest[0]);
        case contracts::FileOperation::Sign:
            return _UKT_SIGN(inFile, outFile, pubDir, secDir, name, password);
        }
        // Reached when the number is none of the three operations; no file has been touched.
        return -1;
    });
}
CHECK_EXPORT(contracts::kUkt, _UKT);

}  // namespace sealgamma
