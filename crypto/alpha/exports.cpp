#include "contracts/certificate_module.h"
#include "contracts/crypto_module.h"
#include "crypto/alpha/certificates/certificate_file.h"
#include "crypto/alpha/certificates/certificate_printing.h"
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
#include "crypto/providers/shared/module_entry.h"
#include "crypto/providers/shared/settings_entry.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/export_guard.h"

namespace sealalpha {

using contracts::NameFields;
using contracts::TextResult;
using providers::enterModule;
using providers::enterModuleVoid;

EXPORTED void _SET_CODE(std::string_view caption, std::string_view /*parameter*/)
{
    providers::showSettings(caption, editSettings);
}
CHECK_EXPORT(contracts::kSetCode, _SET_CODE);

EXPORTED std::string _GET_SECTION_KEY()
{
    return platform::guardExport(std::string(), [] { return std::string(kKeySection); });
}
CHECK_EXPORT(contracts::kGetSectionKey, _GET_SECTION_KEY);

EXPORTED void _CODE_FUNC_N(contracts::CryptoTask& task, bool verbose)
{
    enterModuleVoid([&task, verbose] { runCoding(task, verbose); });
}
CHECK_EXPORT(contracts::kCodeFuncN, _CODE_FUNC_N);

RUN_ENTRY(_CODE_FUNC, contracts::kCodeFunc, runCoding(task, true));
RUN_ENTRY(_CODE_FUNC_NV, contracts::kCodeFuncNv, runCoding(task, false));
RUN_ENTRY(_DECODE_FUNC, contracts::kDecodeFunc, runDecoding(task, nullptr));

// `done` is left as it came: no host reads it after decoding.
EXPORTED void _DECODE_FUNC_EXT(contracts::CryptoTask& task, contracts::CryptoKeyPass& keyPass)
{
    enterModuleVoid([&] { runDecoding(task, &keyPass); });
}
CHECK_EXPORT(contracts::kDecodeFuncExt, _DECODE_FUNC_EXT);

EXPORTED int _INITKEYLIBRARY(std::string_view carrierPath)
{
    return enterModule([&] { return openKeyLibrary(carrierPath); });
}
CHECK_EXPORT(contracts::kInitKeyLibrary, _INITKEYLIBRARY);

EXPORTED int _FREEKEYLIBRARY()
{
    return enterModule([] { return closeKeyLibrary(); });
}
CHECK_EXPORT(contracts::kFreeKeyLibrary, _FREEKEYLIBRARY);

EXPORTED int _CHECKKEYLIBRARY(std::string_view carrierPath)
{
    return enterModule([&] { return checkKeyCarrier(carrierPath); });
}
CHECK_EXPORT(contracts::kCheckKeyLibrary, _CHECKKEYLIBRARY);

EXPORTED TextResult _MAKEKEY(bool createCarrier, std::string_view carrierPath, const WinText& password)
{
    return enterModule([&] { return makeKey(createCarrier, carrierPath, password); });
}
CHECK_EXPORT(contracts::kMakeCarrierKey, _MAKEKEY);

EXPORTED int _CHANGE_KEY_PSW(std::string_view carrierPath, const WinText& newPassword, const WinText& oldPassword)
{
    return enterModule([&] { return changeKeyPassword(carrierPath, newPassword, oldPassword); });
}
CHECK_EXPORT(contracts::kChangeKeyPassword, _CHANGE_KEY_PSW);

EXPORTED int _CHECKKEYPSW(std::string_view carrierPath, const WinText& password)
{
    return enterModule([&] { return checkKeyPassword(carrierPath, password); });
}
CHECK_EXPORT(contracts::kCheckKeyPassword, _CHECKKEYPSW);

EXPORTED int _CHECK_PSE_KEY(std::string_view certFile, std::string_view carrierPath, const WinText& password)
{
    return enterModule([&] { return checkCertificateKey(certFile, carrierPath, password); });
}
CHECK_EXPORT(contracts::kCheckPseKey, _CHECK_PSE_KEY);

EXPORTED int _MAKESERT(const NameFields& subject, std::string_view requestFile, std::string_view carrierPath,
                       const WinText& password, std::string_view keyFile)
{
    return enterModule(
        [&] { return makeRequest(subject, requestFile, carrierPath, password, keyNameOn(carrierPath, keyFile)); });
}
CHECK_EXPORT(contracts::kMakeCert, _MAKESERT);

EXPORTED int _MAKESERTPLAN(const NameFields& subject, std::string_view requestFile, std::string_view carrierPath,
                           const WinText& password, std::string_view currentCertFile, std::string_view newKeyName)
{
    return enterModule(
        [&] { return makePlannedRequest(subject, requestFile, carrierPath, password, currentCertFile, newKeyName); });
}
CHECK_EXPORT(contracts::kMakeCertPlan, _MAKESERTPLAN);

EXPORTED int _GET_REQ_CERT_INFO(std::string_view requestFile, std::string_view carrierPath, NameFields& subject)
{
    return enterModule([&] { return readRequestSubject(requestFile, carrierPath, subject); });
}
CHECK_EXPORT(contracts::kGetRequestInfo, _GET_REQ_CERT_INFO);

EXPORTED TextResult _GET_REQ_SERT_KEY(std::string_view requestFile)
{
    return enterModule([&] { return requestPublicKey(requestFile); });
}
CHECK_EXPORT(contracts::kGetRequestKey, _GET_REQ_SERT_KEY);

EXPORTED TextResult _GET_REQ_SERT_FINGER(std::string_view requestFile)
{
    return enterModule([&] { return requestFingerprint(requestFile); });
}
CHECK_EXPORT(contracts::kGetRequestFingerprint, _GET_REQ_SERT_FINGER);

EXPORTED TextResult _COPYCERT(std::string_view certDir, std::string_view file)
{
    return enterModule([&] { return copyCertificate(certDir, file); });
}
CHECK_EXPORT(contracts::kCopyCert, _COPYCERT);

EXPORTED TextResult _COPYBANKCERT(std::string_view file)
{
    return enterModule([&] { return copyBankCertificate(file); });
}
CHECK_EXPORT(contracts::kCopyBankCert, _COPYBANKCERT);

EXPORTED int _COPYCACERT(std::string_view file, const WinText& signName)
{
    return enterModule([&] { return copyAuthorityCertificate(file, signName); });
}
CHECK_EXPORT(contracts::kCopyCaCert, _COPYCACERT);

EXPORTED int _VERIFYCERTFILE(std::string_view certFile, std::string_view caFile)
{
    return enterModule([&] { return verifyCertificateFile(certFile, caFile); });
}
CHECK_EXPORT(contracts::kVerifyCertFile, _VERIFYCERTFILE);

EXPORTED int _GETSERTINFO(std::string_view certFile, std::string_view carrierPath, NameFields& subject)
{
    return enterModule([&] { return readCertificateSubject(certFile, carrierPath, subject); });
}
CHECK_EXPORT(contracts::kGetCertInfo, _GETSERTINFO);

EXPORTED int _MAKE_RESERV_COPY(std::string_view from, std::string_view to)
{
    return enterModule([&] { return makeReserveCopy(from, to); });
}
CHECK_EXPORT(contracts::kMakeReserveCopy, _MAKE_RESERV_COPY);

EXPORTED int _CHECK_CRYPTO_DRIVE(std::string_view carrierPath, const WinText& signName)
{
    return enterModule([&] { return checkCryptoDrive(carrierPath, signName); });
}
CHECK_EXPORT(contracts::kCheckCryptoDrive, _CHECK_CRYPTO_DRIVE);

EXPORTED std::optional<WinText> _GETNAMEUSER()
{
    return enterModule([] { return providers::chooseSignature(kKeySection); });
}
CHECK_EXPORT(contracts::kGetNameUser, _GETNAMEUSER);

EXPORTED int _PRINTCERTNAME(std::string_view certFile, std::string_view formFile)
{
    return enterModule([&] { return printCertificate(certFile, formFile); });
}
CHECK_EXPORT(contracts::kPrintCertName, _PRINTCERTNAME);

EXPORTED int _PRINTCERT(std::string_view certFile)
{
    return _PRINTCERTNAME(certFile, kCertificateForm);
}
CHECK_EXPORT(contracts::kPrintCert, _PRINTCERT);

EXPORTED int _PRINTCARD(std::string_view certFile, const contracts::CardTexts& card)
{
    return enterModule([&] { return printCertificateCard(certFile, card); });
}
CHECK_EXPORT(contracts::kPrintCertificateCard, _PRINTCARD);

EXPORTED int _SHOWCERT(std::string_view certFile)
{
    enterModuleVoid([certFile] { showCertificate(certFile); });
    return 0;
}
CHECK_EXPORT(contracts::kShowCert, _SHOWCERT);

EXPORTED int _GET_SERT_INFO(std::string_view certFile, std::vector<contracts::CertificateField>& fields)
{
    return enterModule([&] {
        return useCertificateFile(certFile, {}, [&](const platform::certs::Certificate& certificate) {
            const auto present = fieldsOf(certificate.record());
            fields.insert(fields.end(), present.begin(), present.end());
            return 0;
        });
    });
}
CHECK_EXPORT(contracts::kGetCertFields, _GET_SERT_INFO);

}  // namespace sealalpha
