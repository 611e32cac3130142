#include "contracts/certificate_module.h"
#include "contracts/crypto_module.h"
#include "contracts/shell_services.h"
#include "crypto/alpha/certificates/certificate_view.h"
#include "crypto/alpha/certificates/requests.h"
#include "crypto/alpha/certificates/stores.h"
#include "crypto/alpha/dialogs/certificate_viewer.h"
#include "crypto/alpha/dialogs/settings_dialog.h"
#include "crypto/alpha/keys/key_library.h"
#include "crypto/alpha/keys/key_operations.h"
#include "crypto/alpha/keys/reserve_copy.h"
#include "crypto/alpha/runs/run.h"
#include "crypto/providers/shared/dialogs/signature_chooser.h"
#include "crypto/providers/shared/task_settings.h"
#include "kernel/data/binding/binding.h"
#include "platform/ui/ui_thread.h"
#include "view/host.h"
#include "view/messages.h"

namespace sealalpha {
namespace {

using contracts::NameFields;
using contracts::TextResult;

/// Does the work where its windows belong, as a transport may call from the session's thread, and lets no exception
/// out of the library.
template <class Work>
auto enter(const Work& work)
{
    decltype(work()) result{};
    ui::runOnUiThread([&] {
        try {
            result = work();
        } catch (const std::exception& error) {
            wxf::wxfErrorMessage(platform::dosFromUtf8(error.what()));
        }
    });
    return result;
}

void enterVoid(const std::function<void()>& work)
{
    enter([&] { return work(), true; });
}

}  // namespace

EXPORTED void _SET_CODE(std::string_view caption, std::string_view /*parameter*/)
{
    enterVoid([caption] {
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

EXPORTED void _CODE_FUNC_N(contracts::CryptoTask& task, bool verbose)
{
    enterVoid([&task, verbose] { runCoding(task, verbose); });
}
CHECK_EXPORT(contracts::kCodeFuncN, _CODE_FUNC_N);

EXPORTED void _CODE_FUNC(contracts::CryptoTask& task)
{
    _CODE_FUNC_N(task, true);
}
CHECK_EXPORT(contracts::kCodeFunc, _CODE_FUNC);

EXPORTED void _CODE_FUNC_NV(contracts::CryptoTask& task)
{
    _CODE_FUNC_N(task, false);
}
CHECK_EXPORT(contracts::kCodeFuncNv, _CODE_FUNC_NV);

EXPORTED void _DECODE_FUNC(contracts::CryptoTask& task)
{
    enterVoid([&task] { runDecoding(task, nullptr); });
}
CHECK_EXPORT(contracts::kDecodeFunc, _DECODE_FUNC);

// `done` is left as it came: no host reads it after decoding.
EXPORTED void _DECODE_FUNC_EXT(contracts::CryptoTask& task, contracts::CryptoKeyPass& keyPass)
{
    enterVoid([&] { runDecoding(task, &keyPass); });
}
CHECK_EXPORT(contracts::kDecodeFuncExt, _DECODE_FUNC_EXT);

EXPORTED int _INITKEYLIBRARY(std::string_view carrierPath)
{
    return enter([&] { return openKeyLibrary(carrierPath); });
}
CHECK_EXPORT(contracts::kInitKeyLibrary, _INITKEYLIBRARY);

EXPORTED int _FREEKEYLIBRARY()
{
    return enter([] { return closeKeyLibrary(); });
}
CHECK_EXPORT(contracts::kFreeKeyLibrary, _FREEKEYLIBRARY);

EXPORTED int _CHECKKEYLIBRARY(std::string_view carrierPath)
{
    return enter([&] { return checkKeyCarrier(carrierPath); });
}
CHECK_EXPORT(contracts::kCheckKeyLibrary, _CHECKKEYLIBRARY);

EXPORTED TextResult _MAKEKEY(bool createCarrier, std::string_view carrierPath, const WinText& password)
{
    return enter([&] { return makeKey(createCarrier, carrierPath, password); });
}
CHECK_EXPORT(contracts::kMakeCarrierKey, _MAKEKEY);

EXPORTED int _CHANGE_KEY_PSW(std::string_view carrierPath, const WinText& newPassword, const WinText& oldPassword)
{
    return enter([&] { return changeKeyPassword(carrierPath, newPassword, oldPassword); });
}
CHECK_EXPORT(contracts::kChangeKeyPassword, _CHANGE_KEY_PSW);

EXPORTED int _CHECKKEYPSW(std::string_view carrierPath, const WinText& password)
{
    return enter([&] { return checkKeyPassword(carrierPath, password); });
}
CHECK_EXPORT(contracts::kCheckKeyPassword, _CHECKKEYPSW);

EXPORTED int _CHECK_PSE_KEY(std::string_view certFile, std::string_view carrierPath, const WinText& password)
{
    return enter([&] { return checkCertificateKey(certFile, carrierPath, password); });
}
CHECK_EXPORT(contracts::kCheckPseKey, _CHECK_PSE_KEY);

EXPORTED int _MAKESERT(const NameFields& subject, std::string_view requestFile, std::string_view carrierPath,
                       const WinText& password)
{
    return enter([&] { return makeRequest(subject, requestFile, carrierPath, password); });
}
CHECK_EXPORT(contracts::kMakeCert, _MAKESERT);

EXPORTED int _MAKESERTPLAN(const NameFields& subject, std::string_view requestFile, std::string_view carrierPath,
                           const WinText& password, std::string_view currentCertFile, std::string_view newKeyName)
{
    return enter(
        [&] { return makePlannedRequest(subject, requestFile, carrierPath, password, currentCertFile, newKeyName); });
}
CHECK_EXPORT(contracts::kMakeCertPlan, _MAKESERTPLAN);

EXPORTED int _GET_REQ_CERT_INFO(std::string_view requestFile, std::string_view carrierPath, NameFields& subject)
{
    return enter([&] { return readRequestSubject(requestFile, carrierPath, subject); });
}
CHECK_EXPORT(contracts::kGetRequestInfo, _GET_REQ_CERT_INFO);

EXPORTED TextResult _GET_REQ_SERT_KEY(std::string_view requestFile)
{
    return enter([&] { return requestPublicKey(requestFile); });
}
CHECK_EXPORT(contracts::kGetRequestKey, _GET_REQ_SERT_KEY);

EXPORTED TextResult _GET_REQ_SERT_FINGER(std::string_view requestFile)
{
    return enter([&] { return requestFingerprint(requestFile); });
}
CHECK_EXPORT(contracts::kGetRequestFingerprint, _GET_REQ_SERT_FINGER);

EXPORTED TextResult _COPYCERT(std::string_view certDir, std::string_view file)
{
    return enter([&] { return copyCertificate(certDir, file); });
}
CHECK_EXPORT(contracts::kCopyCert, _COPYCERT);

EXPORTED TextResult _COPYBANKCERT(std::string_view file)
{
    return enter([&] { return copyBankCertificate(file); });
}
CHECK_EXPORT(contracts::kCopyBankCert, _COPYBANKCERT);

EXPORTED int _COPYCACERT(std::string_view file, const WinText& signName)
{
    return enter([&] { return copyAuthorityCertificate(file, signName); });
}
CHECK_EXPORT(contracts::kCopyCaCert, _COPYCACERT);

EXPORTED int _VERIFYCERTFILE(std::string_view certFile, std::string_view caFile)
{
    return enter([&] { return verifyCertificateFile(certFile, caFile); });
}
CHECK_EXPORT(contracts::kVerifyCertFile, _VERIFYCERTFILE);

EXPORTED int _GETSERTINFO(std::string_view certFile, std::string_view carrierPath, NameFields& subject)
{
    return enter([&] { return readCertificateSubject(certFile, carrierPath, subject); });
}
CHECK_EXPORT(contracts::kGetCertInfo, _GETSERTINFO);

EXPORTED int _MAKE_RESERV_COPY(std::string_view from, std::string_view to)
{
    return enter([&] { return makeReserveCopy(from, to); });
}
CHECK_EXPORT(contracts::kMakeReserveCopy, _MAKE_RESERV_COPY);

EXPORTED int _CHECK_CRYPTO_DRIVE(std::string_view carrierPath, const WinText& signName)
{
    return enter([&] { return checkCryptoDrive(carrierPath, signName); });
}
CHECK_EXPORT(contracts::kCheckCryptoDrive, _CHECK_CRYPTO_DRIVE);

EXPORTED std::optional<WinText> _GETNAMEUSER()
{
    return enter([] { return providers::chooseSignature(kKeySection); });
}
CHECK_EXPORT(contracts::kGetNameUser, _GETNAMEUSER);

EXPORTED int _SHOWCERT(std::string_view certFile)
{
    enterVoid([certFile] { showCertificate(certFile); });
    return 0;
}
CHECK_EXPORT(contracts::kShowCert, _SHOWCERT);

EXPORTED int _GET_SERT_INFO(std::string_view certFile, std::vector<contracts::CertificateField>& fields)
{
    return enter([&] {
        const KeyLibrary library({});
        if (!library) {
            libraryInitError(library.code());
            return library.code();
        }
        const auto certificate = platform::certs::Certificate::readFile(resolved(certFile));
        if (!certificate) {
            libraryError(certificate.code(), "Чтение файла сертификата"_win);
            return platform::certs::number(certificate.code());
        }
        const auto present = fieldsOf(certificate->record());
        fields.insert(fields.end(), present.begin(), present.end());
        return 0;
    });
}
CHECK_EXPORT(contracts::kGetCertFields, _GET_SERT_INFO);

}  // namespace sealalpha
