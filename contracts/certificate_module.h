#pragma once

// What the certificate crypto module offers besides the crypto-module entries: its key carriers and keys, certificate
// requests, and the stores of certificates. The registration programs bind these by name in it.
//
// Carrier and store paths are stored paths (cp866, either separator, relative to the installation folder): a folder,
// the floppy "a:" or a token "etoken:\0001\". Names and passwords are cp1251, as the dialogs have them; the module
// hands passwords on in cp866. Results are 0 for success, else a code of the module's or of its certificate layer.

#include "kernel/data/binding/export.h"
#include "platform/certs/name_record.h"
#include "platform/os/encoding.h"

#include <array>
#include <string>
#include <vector>

namespace contracts {

inline constexpr std::string_view kCertificateModule = "sealalpha.dll";

// The settings of the certificate modules, sealalpha's and sealbeta's alike; the registration programs write them for
// whichever module is active. Besides kSignatureName and kSignatureRole, a signature's record of the key section names
// its carrier (KeyPath, with its trailing separator), its certificate (CertPath followed by CertFile) and, for
// sealbeta, its authority's certificate and the bank's. sealbeta keeps these paths in cp1251, sealalpha in cp866.

inline constexpr std::string_view kCertificateKeySection = "KeyMP";
inline constexpr std::string_view kKeyPath = "KeyPath";
inline constexpr std::string_view kCertPath = "CertPath";
inline constexpr std::string_view kCertFile = "CertFile";
inline constexpr std::string_view kCaFile = "CAFile";
inline constexpr std::string_view kBankCert = "BankCert";  ///< also of the bank's section, below the bank's folder

/// One record: the bank's certificate, and how long before its end a certificate is to be replaced, in days.
inline constexpr std::string_view kCertificateBankSection = "SetMP";
inline constexpr std::string_view kDirBankCert = "DirBankCert";
inline constexpr std::string_view kConfirmDay = "CONFIRM_DAY";

/// Codes of the module's own, beside the certificate layer's.
enum class CertCode : int {
    Ok = 0,
    WrongOldPassword = 107,
    NoCarrier = 169,  ///< nothing usable at the path, and no key for a password change
    KeyUnreadable = 172,
    Cancelled = 179,
    CarrierExists = 180,
    NotOpened = 1001,      ///< a release without an open
    NoCertFolder = 1019,   ///< the certificate folder cannot be made
    CannotCopyNew = 1020,  ///< into a folder that was just made
    CannotCopy = 1021,     ///< into a folder that was there, or the certificate cannot be read
    CannotCopyToToken = 1022,
    NoSignature = 1023,  ///< no signature of that name
    BankFolderCancelled = 1031,
    WrongPassword = 1032,
    ForeignCertificate = 10001,
};

/// The eight fields of a name, as the certificate layer keeps them.
using NameFields = platform::certs::NameRecord;

/// A code, and what was made when it is 0.
struct TextResult {
    int code = 0;
    std::string text;
};

/// Binds the key library to the carrier for a series of calls; each open wants its release.
inline constexpr core::Export<int(std::string_view carrierPath)> kInitKeyLibrary{"_INITKEYLIBRARY"};
inline constexpr core::Export<int()> kFreeKeyLibrary{"_FREEKEYLIBRARY"};

/// 0 when a carrier with keys is at the path; 169 when nothing usable is there.
inline constexpr core::Export<int(std::string_view carrierPath)> kCheckKeyLibrary{"_CHECKKEYLIBRARY"};

/// Generates a key on the carrier, which is made first when asked; the name of the new key comes back. Carrier files
/// already at the path are removed only on the user's word, else 180.
inline constexpr core::Export<TextResult(bool createCarrier, std::string_view carrierPath, const WinText& password)>
    kMakeCarrierKey{"_MAKEKEY"};

/// Every key of the carrier gets the new password, or none does.
inline constexpr core::Export<int(std::string_view carrierPath, const WinText& newPassword, const WinText& oldPassword)>
    kChangeKeyPassword{"_CHANGE_KEY_PSW"};

/// 0 when the password opens the carrier's keys, 1032 when it does not.
inline constexpr core::Export<int(std::string_view carrierPath, const WinText& password)> kCheckKeyPassword{
    "_CHECKKEYPSW"};

/// 0 when the certificate belongs to a key of the carrier, 10001 when it does not.
inline constexpr core::Export<int(std::string_view certFile, std::string_view carrierPath, const WinText& password)>
    kCheckPseKey{"_CHECK_PSE_KEY"};

/// Writes a request for the key of the carrier that the key file names (by its name or its file), for the newest
/// when it is empty. Blank fields stay out of it.
inline constexpr core::Export<int(const NameFields& subject, std::string_view requestFile, std::string_view carrierPath,
                                  const WinText& password, std::string_view keyFile)>
    kMakeCert{"_MAKESERT"};

/// Writes the request of a planned key change: for the new key, vouched for by the current one and its certificate.
inline constexpr core::Export<int(const NameFields& subject, std::string_view requestFile, std::string_view carrierPath,
                                  const WinText& password, std::string_view currentCertFile,
                                  std::string_view newKeyName)>
    kMakeCertPlan{"_MAKESERTPLAN"};

/// Overwrites the fields that the request holds; the others stay as they were.
inline constexpr core::Export<int(std::string_view requestFile, std::string_view carrierPath, NameFields& subject)>
    kGetRequestInfo{"_GET_REQ_CERT_INFO"};

/// The public key of a request, as certificate records show it (cp1251).
inline constexpr core::Export<TextResult(std::string_view requestFile)> kGetRequestKey{"_GET_REQ_SERT_KEY"};

/// The fingerprint of a request; 1 when there is none.
inline constexpr core::Export<TextResult(std::string_view requestFile)> kGetRequestFingerprint{"_GET_REQ_SERT_FINGER"};

/// Puts a certificate into a store, once: the stored path comes back, of a copy already there or of a new one.
inline constexpr core::Export<TextResult(std::string_view certDir, std::string_view file)> kCopyCert{"_COPYCERT"};

/// Installs the bank's certificate and records it in the settings.
inline constexpr core::Export<TextResult(std::string_view file)> kCopyBankCert{"_COPYBANKCERT"};

/// Puts an authority's certificate among those that the named signature's carrier trusts.
inline constexpr core::Export<int(std::string_view file, const WinText& signName)> kCopyCaCert{"_COPYCACERT"};

/// 0 when the authority's certificate signed the certificate.
inline constexpr core::Export<int(std::string_view certFile, std::string_view caFile)> kVerifyCertFile{
    "_VERIFYCERTFILE"};

/// Overwrites the subject fields that the certificate holds.
inline constexpr core::Export<int(std::string_view certFile, std::string_view carrierPath, NameFields& subject)>
    kGetCertInfo{"_GETSERTINFO"};

/// Copies a carrier with its authorities to another, and checks that the copy opens; 0, else 1 or a code.
inline constexpr core::Export<int(std::string_view from, std::string_view to)> kMakeReserveCopy{"_MAKE_RESERV_COPY"};

/// 0 when the carrier is in its drive or needs no check; 1 when it is missing and the user gave up.
inline constexpr core::Export<int(std::string_view carrierPath, const WinText& signName)> kCheckCryptoDrive{
    "_CHECK_CRYPTO_DRIVE"};

/// Prints a certificate with a report form of the installation; 0, else a code after a message.
inline constexpr core::Export<int(std::string_view certFile, std::string_view formFile)> kPrintCertName{
    "_PRINTCERTNAME"};
inline constexpr core::Export<int(std::string_view certFile)> kPrintCert{"_PRINTCERT"};

/// The texts of a registration card, cp866: organisation, address, address, reserved, telephone, fax, e-mail,
/// reserved, owner, title, passport subdivision code, number, issued by, date of issue, note.
using CardTexts = std::array<std::string, 15>;
inline constexpr core::Export<int(std::string_view certFile, const CardTexts& card)> kPrintCertificateCard{
    "_PRINTCARD"};

/// Shows a certificate modally; 0 also when it cannot be read, which is told.
inline constexpr core::Export<int(std::string_view certFile)> kShowCert{"_SHOWCERT"};

/// One of a certificate's main fields, for a caller's table.
struct CertificateField {
    std::string name;  ///< "Version", "SerialNumber", ..., "Email"
    WinText value;
    WinText description;
};

/// The fields present, in a fixed order; 0, or the code after a message.
inline constexpr core::Export<int(std::string_view certFile, std::vector<CertificateField>& fields)> kGetCertFields{
    "_GET_SERT_INFO"};

}  // namespace contracts
