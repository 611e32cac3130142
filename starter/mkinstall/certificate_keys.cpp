/*
 * Both entry points set up a practice authority under BANK\CA\, have it issue the bank's
 * certificate, change the installed settings in memory and write them back at the end.
 * installCertificateKeys also enrols a carrier for each KeyRSA signature and makes alpha the
 * crypto module of the Bank record, while prepareCipherSwitch enrols no signer and describes alpha
 * in a separate Switch record. The settings files have to be installed first, for the names of the
 * bank and the signers come from them. A step that fails throws through require().
 */
#include "starter/mkinstall/certificate_keys.h"

#include "contracts/certificate_module.h"
#include "contracts/crypto_module.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "starter/mkinstall/sources.h"
#include "starter/practiceca/practice_authority.h"

namespace starter {
namespace {

constexpr char kUserFolder[] = "DATA\\USERS\\DEFAULT\\";
constexpr char kBankFolder[] = "BANK\\";
constexpr char kAuthority[] = "CA\\";
constexpr char kBankCarrier[] = "CARRIER\\";
constexpr char kClientCertificates[] = "CLIENTS\\";
constexpr char kCarriers[] = "DATA\\USERS\\DEFAULT\\KEYS\\MP\\";  ///< as the settings keep them, from the installation
// Relative, because the settings record it in this form; root goes in front only where the folder
// or a file in it is made.
constexpr char kBankCertificates[] = "mespro\\bank\\";
constexpr char kAuthorityName[] = "Учебный удостоверяющий центр";

// Gives the value of a successful outcome and turns a failed one into an InstallError with its
// code: code 5 starts the message with "cannot make (code 5)". The check stands before value(), so
// a failed outcome is never asked for one.
template <class T>
T made(platform::certs::Outcome<T> outcome, std::string_view what)
{
    require(outcome.ok(), formatText("make (code %d)", platform::certs::number(outcome.code())), std::string(what));
    return std::move(outcome).value();
}

void copy(const std::string& from, const std::string& to)
{
    require(platform::copyFile(from, to), "copy to", to);
}

}  // namespace

namespace {

/// The bank's authority and carrier; gives the bank's certificate file.
std::string installBank(const std::string& bank, std::string_view bankName, PracticeAuthority& authority)
{
    // The settings hold the name in cp866, while the authority is given UTF-8, hence the
    // conversion.
    const std::string certificate =
        made(authority.enrol(bank + kBankCarrier, platform::toUtf8(bankName), {}), "the bank's certificate");
    // Needed even while no signer is enrolled, for the bank's settings name this folder in both
    // cases; installCertificateKeys later copies the signers' certificates into it.
    require(platform::createFolders(bank + kClientCertificates), "create", bank + kClientCertificates);
    return certificate;
}

}  // namespace

void prepareCipherSwitch(const std::string& root)
{
    const std::string settingsFile = root + kUserFolder + "zbr.ini";
    const std::string modulesFile = root + kUserFolder + "codeplug.ini";
    const std::string bankFile = root + kBankFolder + "bank.ini";
    core::SimpleTask settings = readInstalledTask(settingsFile);
    core::SimpleTask modules = readInstalledTask(modulesFile);
    core::SimpleTask bankSettings = readInstalledTask(bankFile);

    const std::string bank = root + kBankFolder;
    auto authority =
        made(PracticeAuthority::create(bank + kAuthority, kAuthorityName, "ECR3410", {}), bank + kAuthority);
    // Only the enrolment matters here. The path of the certificate is dropped, so the folder made
    // next stays empty and the record below names no certificate file.
    static_cast<void>(installBank(bank, settings.record("SetRSA").asString("KeyBank"), authority));
    require(platform::createFolders(root + kBankCertificates), "create", root + kBankCertificates);

    // The bank's certificate comes with the answer to the customer's request.
    settings.add(contracts::kCertificateBankSection)
        .add({{std::string(contracts::kDirBankCert), kBankCertificates}, {std::string(contracts::kConfirmDay), "14"}});
    modules.add("MODULE").add({{"Name", "Сертификаты"_dos}, {"File", "sealalpha.dll"}});

    // The bank learns the new signers from the certificates it issues, and knows the organisation from its contract.
    bankSettings.setRec("Bank").add("Authority", kAuthority);
    bankSettings.setRec("Bank").add("ClientINN", settings.record("SetPlat").asString("INN"));
    // A record of its own, so that the key files which the Bank record names for the present
    // module stay in force beside those of alpha.
    bankSettings.add("Switch").add(
        {{"Crypto", "alpha"}, {"PublicKeys", kClientCertificates}, {"SecretKeys", kBankCarrier}});
    writeInstalledTask(settingsFile, settings);
    writeInstalledTask(modulesFile, modules);
    writeInstalledTask(bankFile, bankSettings, platform::Privacy::OwnerOnly);
}

void installCertificateKeys(const std::string& root, std::string_view passPhrase)
{
    const std::string settingsFile = root + kUserFolder + "zbr.ini";
    const std::string bankFile = root + kBankFolder + "bank.ini";
    core::SimpleTask settings = readInstalledTask(settingsFile);
    core::SimpleTask bankSettings = readInstalledTask(bankFile);
    const std::string bankName = settings.record("SetRSA").asString("KeyBank");

    // The practice bank starts unattended, so its keys and the authority's have no password.
    const std::string bank = root + kBankFolder;
    auto authority =
        made(PracticeAuthority::create(bank + kAuthority, kAuthorityName, "ECR3410", {}), bank + kAuthority);
    const std::string bankCertificate = installBank(bank, bankName, authority);
    require(platform::createFolders(root + kBankCertificates), "create", root + kBankCertificates);
    copy(bankCertificate, root + kBankCertificates + "bank.pem");
    settings.setRec("Interface").add("CODE_DLL", "sealalpha.dll");
    int number = 0;
    for (const core::SimpleRecord& signature : settings.section("KeyRSA")) {
        const std::string name = signature.asString(contracts::kSignatureName);
        const std::string carrier = formatText("%s%d\\", kCarriers, ++number);
        const std::string certificate =
            made(authority.enrol(root + carrier, platform::toUtf8(name), passPhrase), platform::toUtf8(name));
        copy(certificate, formatText("%s%s%d.pem", bank, kClientCertificates, number));
        // The key and its certificate lie in the same carrier, so both paths are the same. The
        // name stays in cp866 here, as it was read; only the authority gets it in UTF-8.
        settings.add(contracts::kCertificateKeySection)
            .add({{std::string(contracts::kSignatureName), name},
                  {std::string(contracts::kSignatureRole), signature.asString(contracts::kSignatureRole)},
                  {std::string(contracts::kKeyPath), carrier},
                  {std::string(contracts::kCertPath), carrier},
                  {std::string(contracts::kCertFile), "cert.pem"}});
    }
    settings.add(contracts::kCertificateBankSection)
        .add({{std::string(contracts::kDirBankCert), kBankCertificates},
              {std::string(contracts::kBankCert), "bank.pem"},
              {std::string(contracts::kConfirmDay), "14"}});

    bankSettings.setRec("Bank").add("Crypto", "alpha");
    bankSettings.setRec("Bank").add("PublicKeys", kClientCertificates);
    bankSettings.setRec("Bank").add("SecretKeys", kBankCarrier);
    // Written after all keys and certificates are made, so a failure before this point leaves both
    // settings files as they were read.
    writeInstalledTask(settingsFile, settings, platform::Privacy::Normal);
    // Like the keys whose place it names, the bank's settings are for the bank alone.
    writeInstalledTask(bankFile, bankSettings, platform::Privacy::OwnerOnly);
}

}  // namespace starter
