/*
 * Equips a practice installation with certificates: an authority, the practice bank and one
 * carrier for each RSA signature in the user's settings. The authority comes first, since it
 * issues the other certificates, and the bank comes before the clients, since each of them
 * receives the bank's certificate. The two layouts differ in folders, file names and the settings
 * sections they fill. Both settings files are read at the start, changed in memory and written
 * back at the end.
 */
#include "starter/mkinstall/certificate_carriers.h"

#include "contracts/certificate_module.h"
#include "contracts/crypto_module.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/certs/certs.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "starter/mkinstall/sources.h"

#include <algorithm>

namespace starter {
namespace {

namespace certs = platform::certs;

// These paths are appended to the root as they stand, so the root must end with a separator.
constexpr char kUserFolder[] = "DATA\\USERS\\DEFAULT\\";
constexpr char kBankFolder[] = "BANK\\";
constexpr char kKeysFolder[] = "DATA\\USERS\\DEFAULT\\KEYS\\";  ///< as the settings keep it, from the installation
constexpr char kAlgorithm[] = "ECR3410";
constexpr char kProfiles[] = "DATA\\certutil.ini";

// Unwraps a result or gives up the installation with the code and the name of what failed; the
// value is moved out.
template <class T>
T made(certs::Outcome<T> outcome, std::string_view what)
{
    if (!outcome)
        throw InstallError(formatText("cannot make (code %d) %s", certs::number(outcome.code()), what));
    return std::move(*outcome);
}

void check(certs::Code code, std::string_view what)
{
    if (code != certs::Code::Ok)
        throw InstallError(formatText("cannot make (code %d) %s", certs::number(code), what));
}

// Names come from the settings in cp866, while a certificate subject takes cp1251.
certs::Subject subjectNamed(std::string_view dosName)
{
    certs::Subject subject;
    subject.country = "RU"_win;
    subject.commonName = DOS2WIN(dosName);
    return subject;
}

/// One party's carrier: its key, its certificate, and the authority it trusts.
struct Party {
    std::string carrier;
    certs::Certificate certificate;
};

// Makes the carrier, then its key, then a request signed by that key, which the authority turns
// into the certificate. The steps depend on each other in this order. The private key stays on the
// carrier; only the certificate is handed back, for the other side to store.
Party enrol(const std::string& carrier, std::string_view name, std::string_view password, std::string_view keyFile,
            const certs::Keys& authorityKeys, const certs::Certificate& authority, std::string_view certificateFile)
{
    check(certs::createCarrier(carrier, false), "a carrier");
    made(certs::generateKey(carrier, {kAlgorithm, std::string(password), {}, std::string(keyFile)}), "a key");
    // Loaded back from the carrier with the same password that generated the key, as the request
    // needs the keys in memory.
    const certs::Keys keys = made(certs::Keys::load(carrier, password), "the keys of a carrier");
    const std::string request = made(certs::makeRequest(keys, subjectNamed(name)), "a request");
    certs::Certificate certificate = made(certs::issueCertificate(request, authorityKeys, authority), "a certificate");
    installFile(carrier + std::string(certificateFile), certificate.pem());
    // The party's own copy of the authority's certificate, for checking what others present.
    installFile(carrier + "ca\\cacert.pem", authority.pem());
    return {carrier, std::move(certificate)};
}

std::string utf8(std::string_view dosText)
{
    return platform::toUtf8(dosText);
}

/// certutil takes paths as the system writes them.
std::string utf8Path(std::string_view storedPath)
{
    std::string path = utf8(storedPath);
    std::ranges::replace(path, '\\', '/');
    return path;
}

}  // namespace

void installCertificateCarriers(const std::string& root, std::string_view passPhrase, CarrierLayout layout)
{
    // Both files must already be installed, as their present contents are read and extended here.
    const std::string settingsFile = root + kUserFolder + "zbr.ini";
    const std::string bankFile = root + kBankFolder + "bank.ini";
    core::SimpleTask settings = readInstalledTask(settingsFile);
    core::SimpleTask bankSettings = readInstalledTask(bankFile);
    // The certificate bears the name that the settings already use for the bank's RSA key.
    const std::string bankName = settings.record("SetRSA").asString("KeyBank");

    // The authority's key stays with the bank, which plays it in practice.
    const std::string authorityCarrier = root + kBankFolder + "CA\\";
    check(certs::createCarrier(authorityCarrier, false), "the authority's carrier");
    // Generated without a password, which is why the keys are loaded with an empty one just below.
    made(certs::generateKey(authorityCarrier, {kAlgorithm}), "the authority's key");
    const certs::Keys authorityKeys = made(certs::Keys::load(authorityCarrier, {}), "the authority's keys");
    // The root is issued with the authority's own keys and has no issuer above it.
    const certs::Certificate authority =
        made(certs::issueRoot(authorityKeys, subjectNamed("Учебный удостоверяющий центр"_dos)), "the authority");
    installFile(authorityCarrier + "root.pem", authority.pem());
    // Where the practice bank's registration desk opens the authority, to issue certificates to registering clients.
    installFile(authorityCarrier + "ca\\root.pem", authority.pem());

    // The practice bank starts unattended: its key rests on the file's permissions.
    const Party bank = enrol(root + kBankFolder + "KEYS\\", bankName, {}, {}, authorityKeys, authority, "cert.pem");
    // Where the bank keeps its clients' certificates, numbered like their carriers: 1.pem, 2.pem
    // and so on.
    const std::string clients = root + kBankFolder + "CERTS\\";

    const bool beta = layout == CarrierLayout::Older;
    settings.setRec("Interface").add("CODE_DLL", beta ? "sealbeta.dll" : "sealdelta.dll");
    // Gathers one section for each signature; the file is written once, after the loop.
    std::string profiles;
    int number = 0;
    for (const core::SimpleRecord& signature : settings.section("KeyRSA")) {
        const std::string name = signature.asString(contracts::kSignatureName);
        const std::string folder = std::string(beta ? "MP\\" : "CPR\\") + std::to_string(++number) + "\\";
        // Kept without the root, since the settings hold paths from the installation; the root is
        // added only to reach the files.
        const std::string stored = kKeysFolder + folder;
        const Party party = enrol(root + stored, name, passPhrase, beta ? "DB\\CRYPT\\ckd.key" : "", authorityKeys,
                                  authority, beta ? "cert\\cert0000.pem" : "cert.pem");
        installFile(clients + std::to_string(number) + ".pem", party.certificate.pem());
        if (beta) {
            installFile(party.carrier + "cert\\bank.pem", bank.certificate.pem());
            // The dialog keeps these paths in cp1251.
            const auto win = [](std::string_view dosText) { return DOS2WIN(dosText).bytes(); };
            // Ties the signature's name and role to its files. The file names here must agree with
            // those given to enrol() and installFile() above.
            settings.add(contracts::kCertificateKeySection)
                .add({{std::string(contracts::kSignatureName), name},
                      {std::string(contracts::kSignatureRole), signature.asString(contracts::kSignatureRole)},
                      {std::string(contracts::kKeyPath), win(stored)},
                      {std::string(contracts::kCertPath), win(stored + "cert\\")},
                      {std::string(contracts::kCertFile), "cert0000.pem"},
                      {std::string(contracts::kBankCert), win(stored + "cert\\bank.pem")},
                      {std::string(contracts::kCaFile), win(stored + "ca\\cacert.pem")}});
        } else {
            installFile(party.carrier + "store\\bank.pem", bank.certificate.pem());
            const std::string passwordFile = party.carrier + "password";
            // The profile refers to the password by file, so this holds the pass phrase in UTF-8,
            // readable by the owner only.
            installFile(passwordFile, utf8(passPhrase) + "\n", platform::Privacy::OwnerOnly);
            // Unlike the settings, the profile has paths with the root in front. The first
            // signature becomes the default profile, the others say "no".
            profiles += formatText("[%s]\nDefault = %s\nCarrier = %s\nCertificate = %s\nStore = %s\n"
                                   "Authorities = %s\nPassword file = %s\n\n",
                                   utf8(name), number == 1 ? "yes" : "no", utf8Path(party.carrier),
                                   utf8Path(party.carrier + "cert.pem"), utf8Path(party.carrier + "store\\"),
                                   utf8Path(party.carrier + "ca\\"), utf8Path(passwordFile));
            // Profile must repeat the section name written above: here it stays in cp866, there it
            // is the same name in UTF-8.
            settings.add("KeyCPR").add(
                {{std::string(contracts::kSignatureName), name},
                 {"Profile", name},
                 {"Default", "0"},
                 {std::string(contracts::kSignatureRole), signature.asString(contracts::kSignatureRole)}});
        }
    }
    if (!beta) {
        installFile(root + kProfiles, profiles, platform::Privacy::OwnerOnly);
        // Names the bank by its certificate's whole subject line, converted from cp1251 to the
        // cp866 of the settings.
        settings.setRec("SetCPR").add("CertBank", WIN2DOS(bank.certificate.subjectLine()));
    }

    bankSettings.setRec("Bank").add("Crypto", beta ? "beta" : "delta");
    // These two folders are relative to the bank's own and must match the ones filled above: CERTS
    // for the clients' certificates, KEYS for the bank's carrier.
    bankSettings.setRec("Bank").add("PublicKeys", "CERTS\\");
    bankSettings.setRec("Bank").add("SecretKeys", "KEYS\\");
    // Written last, so a failure in any step above leaves both settings files as they were.
    writeInstalledTask(settingsFile, settings, platform::Privacy::Normal);
    writeInstalledTask(bankFile, bankSettings, platform::Privacy::OwnerOnly);
}

}  // namespace starter
