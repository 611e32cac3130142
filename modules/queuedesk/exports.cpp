#include "account/queue_row.h"
#include "contracts/queue_services.h"
#include "modules/queuedesk/coding/crypto_calls.h"
#include "modules/queuedesk/coding/key_choice.h"
#include "modules/queuedesk/screens/screens.h"
#include "platform/os/export_guard.h"
#include "platform/ui/ui_thread.h"

namespace queuedesk {
namespace {

using contracts::CodingResult;
using contracts::KeyAnswer;
using contracts::RegistrationTable;
using contracts::ScreenModuleExport;
using ui::runOnUiThread;

KeyAnswer keyOf(std::string_view ident, std::string_view password)
{
    return {std::string(ident), std::string(password)};
}

CodingResult resultOf(bool done)
{
    return done ? CodingResult::Done : CodingResult::NotDone;
}

CodingResult handOver(const std::optional<std::string>& fileName, std::string& result)
{
    if (fileName)
        result = *fileName;
    return resultOf(fileName.has_value());
}

}  // namespace

EXPORTED bool _START(RegistrationTable& shell)
{
    return platform::guardExport(false, [&] { return installPreparationScreen(shell); });
}
CHECK_EXPORT(ScreenModuleExport{"_START"}, _START);

EXPORTED bool _SENDED(RegistrationTable& shell)
{
    return platform::guardExport(false, [&] { return installSentScreen(shell); });
}
CHECK_EXPORT(ScreenModuleExport{"_SENDED"}, _SENDED);

EXPORTED bool _DECODE(RegistrationTable& shell)
{
    return platform::guardExport(false, [&] { return installAnswersScreen(shell); });
}
CHECK_EXPORT(ScreenModuleExport{"_DECODE"}, _DECODE);

EXPORTED bool _ARCH_OUT(RegistrationTable& shell)
{
    return platform::guardExport(false, [&] { return installArchiveScreen(shell, contracts::Origin::Outgoing); });
}
CHECK_EXPORT(ScreenModuleExport{"_ARCH_OUT"}, _ARCH_OUT);

EXPORTED bool _ARCH_IN(RegistrationTable& shell)
{
    return platform::guardExport(false, [&] { return installArchiveScreen(shell, contracts::Origin::Incoming); });
}
CHECK_EXPORT(ScreenModuleExport{"_ARCH_IN"}, _ARCH_IN);

EXPORTED void _REFRESH_TABLE()
{
    platform::guardExport([&] { refreshPreparationScreen(); });
}
CHECK_EXPORT(contracts::kRefreshTable, _REFRESH_TABLE);

EXPORTED bool _CHANGE_TYPE_DOC(int type, std::string_view comment)
{
    return platform::guardExport(false, [&] { return changePreparedDocument(type, comment); });
}
CHECK_EXPORT(contracts::kChangeTypeDoc, _CHANGE_TYPE_DOC);

EXPORTED bool _filterDecode(core::DTable& answers)
{
    return platform::guardExport(true, [&] { return isDecoded(answers); });
}
CHECK_EXPORT(contracts::kFilterDecode, _filterDecode);

EXPORTED bool _myUnReadSend(core::DTable& answers)
{
    return platform::guardExport(true, [&] { return account::QueueRow(answers).isUnread(); });
}
CHECK_EXPORT(contracts::kMyUnReadSend, _myUnReadSend);

EXPORTED bool _LOAD_CRYPTO_DLL()
{
    return platform::guardExport(false, [&] { return loadCryptoModule(); });
}
CHECK_EXPORT(contracts::kLoadCryptoDll, _LOAD_CRYPTO_DLL);

EXPORTED void _SET_CODE(std::string_view caption, std::string_view parameter)
{
    platform::guardExport([&] {
        if (showCryptoSettings(caption, parameter))
            refreshPreparationScreen();
    });
}
CHECK_EXPORT(contracts::kSetCode, _SET_CODE);

// The transports make the remaining calls from their own thread.

EXPORTED bool _CODE_SINGLE(core::DTable& docs, std::string_view ident, std::string_view password, bool showErrors)
{
    return platform::guardExport(false, [&] {
        const Errors errors = showErrors ? Errors::Show : Errors::Silent;
        return runOnUiThread([&] { return codeCurrentRow(docs, keyOf(ident, password), errors); });
    });
}
CHECK_EXPORT(contracts::kCodeSingle, _CODE_SINGLE);

EXPORTED CodingResult _MAKE_SINGLE_CODE(std::string_view ident, std::string_view password, std::string_view source,
                                        std::string& result)
{
    return platform::guardExport(CodingResult::NotDone, [&] {
        std::string failure;
        const auto coded = runOnUiThread([&] { return codeFile(source, keyOf(ident, password), failure); });
        if (!coded && !failure.empty())
            result = failure;
        return handOver(coded, result);
    });
}
CHECK_EXPORT(contracts::kMakeSingleCode, _MAKE_SINGLE_CODE);

EXPORTED CodingResult _MAKE_SINGLE_DECODE(std::string_view ident, std::string_view password, std::string_view source,
                                          std::string& result)
{
    return platform::guardExport(CodingResult::NotDone, [&] {
        return handOver(runOnUiThread([&] { return decodeFile(source, keyOf(ident, password)); }), result);
    });
}
CHECK_EXPORT(contracts::kMakeSingleDecode, _MAKE_SINGLE_DECODE);

EXPORTED CodingResult _MAKE_SINGLE_DECODE_QUIETLY(std::string_view ident, std::string_view password,
                                                  std::string_view source, std::string& result)
{
    return platform::guardExport(CodingResult::NotDone, [&] {
        return handOver(runOnUiThread([&] { return decodeFileQuietly(source, keyOf(ident, password)); }), result);
    });
}
CHECK_EXPORT(contracts::kMakeSingleDecodeQuietly, _MAKE_SINGLE_DECODE_QUIETLY);

EXPORTED CodingResult _MAKE_ONE_CODE(account::QueueBase base, std::string_view ident, std::string_view password)
{
    return platform::guardExport(CodingResult::NotDone, [&] {
        return resultOf(runOnUiThread([&] { return codeRowOf(base, keyOf(ident, password)); }));
    });
}
CHECK_EXPORT(contracts::kMakeOneCode, _MAKE_ONE_CODE);

EXPORTED CodingResult _MAKE_ONE_DECODE(account::QueueBase base, std::string_view ident, std::string_view password)
{
    return platform::guardExport(CodingResult::NotDone, [&] {
        return resultOf(runOnUiThread([&] { return decodeRowOf(base, keyOf(ident, password)); }));
    });
}
CHECK_EXPORT(contracts::kMakeOneDecode, _MAKE_ONE_DECODE);

EXPORTED std::optional<KeyAnswer> _GET_SAVE()
{
    return platform::guardExport(std::optional<KeyAnswer>(),
                                 [&] { return runOnUiThread([] { return keyMemory().remembered; }); });
}
CHECK_EXPORT(contracts::kGetSave, _GET_SAVE);

EXPORTED void _SET_SAVE(const std::optional<KeyAnswer>& key)
{
    platform::guardExport([&] { runOnUiThread([&] { keyMemory().remembered = key; }); });
}
CHECK_EXPORT(contracts::kSetSave, _SET_SAVE);

}  // namespace queuedesk
