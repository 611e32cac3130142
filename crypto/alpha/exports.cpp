#include "contracts/certificate_module.h"
#include "crypto/alpha/certificates/requests.h"
#include "crypto/alpha/certificates/stores.h"
#include "crypto/alpha/keys/key_library.h"
#include "crypto/alpha/keys/key_operations.h"
#include "platform/ui/ui_thread.h"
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

}  // namespace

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
CHECK_EXPORT(contracts::kMakeKey, _MAKEKEY);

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
    return enter([&] {
        return makePlannedRequest(subject, requestFile, carrierPath, password, currentCertFile, newKeyName);
    });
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

}  // namespace sealalpha
