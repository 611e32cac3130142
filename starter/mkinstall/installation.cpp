#include "starter/mkinstall/installation.h"

#include "account/data_version.h"
#include "contracts/crypto_module.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/byte_order.h"
#include "platform/os/file_system.h"
#include "platform/os/library.h"
#include "platform/os/random.h"
#include "platform/os/socket.h"
#include "shell/rights/rights_base.h"
#include "starter/keys/key_maker.h"
#include "starter/mkinstall/certificate_carriers.h"
#include "starter/mkinstall/certificate_keys.h"
#include "starter/mkinstall/registration_commands.h"
#include "starter/mkinstall/sources.h"
#include "starter/mkinstall/token_keys.h"

#include <algorithm>
#include <fmt/core.h>

namespace starter {
namespace {

using platform::Privacy;

constexpr const char* kTopFolders[] = {"DATA\\", "BANK\\"};
constexpr char kUserFolder[] = "DATA\\USERS\\DEFAULT\\";
constexpr char kBankFolder[] = "BANK\\";

core::SimpleTask readSettings(const std::string& path)
{
    core::SimpleTask task;
    require(task.readFile(path), "read", path);
    return task;
}

/// Makes the keys that the settings name: one for each signature, and the bank's. Both sides know all public keys.
void makeRsaKeys(const std::string& root, std::string_view passPhrase)
{
    const core::SimpleTask settings = readSettings(root + kUserFolder + "zbr.ini");
    const core::SimpleRecord& rings = settings.record("SetRSA");
    const NamedKey bankKey = makeKey(rings.asString("KeyBank"));
    std::string publicRing = publicRecord(bankKey);
    std::string secretRing;
    for (const core::SimpleRecord& signature : settings.section("KeyRSA")) {
        const NamedKey key = makeKey(signature.asString(contracts::kSignatureName));
        publicRing += publicRecord(key);
        secretRing += secretRecord(key, passPhrase);
    }
    installFile(root + rings.asString("FileOpenKey"), publicRing);
    installFile(root + rings.asString("FileCloseKey"), secretRing, Privacy::OwnerOnly);

    // The practice bank starts unattended, so its key has no pass phrase.
    const core::SimpleRecord bank = readSettings(root + kBankFolder + "bank.ini").record("Bank");
    installFile(root + kBankFolder + bank.asString("PublicKeys"), publicRing);
    installFile(root + kBankFolder + bank.asString("SecretKeys"), secretRecord(bankKey, {}), Privacy::OwnerOnly);
}

/// Both channels are installed; the user's usual one is TCP/IP unless asked otherwise.
void chooseModemChannel(const std::string& path)
{
    core::SimpleTask settings = readSettings(path);
    settings.setRec("SetMod").add("SEANS_ID", "sModem");
    require(settings.writeFile(path), "write", path);
}

/// The key dialogs of these modules refuse a shorter new password, and so does the registration wizard for a key of
/// sealalpha's key section, even when it only asks for one that is there already.
constexpr std::size_t kShortestKeyPassword = 6;
constexpr std::size_t kAnyPassPhrase = 1;

struct CryptoModule {
    std::string_view name;
    void (*install)(const std::string& root, std::string_view passPhrase);
    std::size_t shortestPassPhrase;
    /// Those that work on the module's keys. The wizard is sealalpha's: it sees the keys of sealalpha's key section
    /// and makes its request with them, so a module that keeps its keys elsewhere has only the switch, which makes new
    /// ones.
    WizardModes wizardModes;
};

// The sources are written for the first; the others change the settings for themselves.
constexpr CryptoModule kCryptoModules[] = {
    {"omega", makeRsaKeys, kAnyPassPhrase, kNoWizardMode},
    {"gamma", installTokenKeys, kShortestKeyPassword, kNoWizardMode},
    {"alpha", installCertificateKeys, kShortestKeyPassword, kEveryWizardMode},
    {"beta",
     [](const std::string& root, std::string_view passPhrase) {
         installCertificateCarriers(root, passPhrase, CarrierLayout::Older);
     },
     kShortestKeyPassword, kEveryWizardMode},
    {"delta",
     [](const std::string& root, std::string_view passPhrase) {
         installCertificateCarriers(root, passPhrase, CarrierLayout::UtilityProfiles);
     },
     kAnyPassPhrase, kSwitchToNewKeys},
};

const CryptoModule* cryptoModule(std::string_view name)
{
    const auto found = std::ranges::find(kCryptoModules, name, &CryptoModule::name);
    return found == std::end(kCryptoModules) ? nullptr : found;
}

void fill(const std::string& root, const InstallOptions& options)
{
    installSources(options.sources.empty() ? platform::programFolder() + "installation" : options.sources, root,
                   options);

    if (options.modemChannel)
        chooseModemChannel(root + kUserFolder + "zbr.ini");
    const core::SimpleTask settings = readSettings(root + kUserFolder + "zbr.ini");
    for (const auto& [section, key] : {std::pair{"SetMod", "Send"}, {"SetMod", "Receive"}, {"SetRSA", "TmpDir"}}) {
        const std::string folder = root + settings.record(section).asString(key);
        require(platform::createFolders(folder), "create", folder);
    }
    const CryptoModule& crypto = *cryptoModule(options.crypto);
    crypto.install(root, options.passPhrase);
    if (options.unregistered)
        prepareCipherSwitch(root);
    offerRegistration(root, options.unregistered ? kSwitchToNewKeys : crypto.wizardModes);
    require(shell::ZBR_Rights(root + kUserFolder).create() == shell::RightsResult::Ok, "create the rights base in",
            root + kUserFolder);

    // Last, for the program does not start without it.
    installFile(root + "DATA\\version.dat", account::kDataVersion);
}

/// Drawn at random below the ports that the system hands out for outgoing connections, which would come and go.
int freePort()
{
    constexpr int kFirst = 20000;
    constexpr int kCount = 12000;
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int port = kFirst + static_cast<int>(platform::getBigEndian(platform::randomBytes(2), 0, 2) % kCount);
        auto socket = platform::Socket::open();
        if (socket && socket->listen({platform::kLoopbackAddress, static_cast<std::uint16_t>(port)}))
            return port;
    }
    throw InstallError("cannot find a free port for the practice bank");
}

void removeTree(const std::string& folder)
{
    for (const platform::FileInfo& item : platform::listFolder(folder)) {
        if (item.isFolder)
            removeTree(folder + item.name + '\\');
        else
            platform::removeFile(folder + item.name);
    }
    platform::removeFolder(folder);
}

}  // namespace

std::size_t shortestPassPhrase(std::string_view crypto)
{
    const CryptoModule* module = cryptoModule(crypto);
    return module ? module->shortestPassPhrase : kAnyPassPhrase;
}

std::vector<std::string_view> cryptoModules()
{
    std::vector<std::string_view> names;
    for (const CryptoModule& module : kCryptoModules)
        names.push_back(module.name);
    return names;
}

void makeInstallation(const InstallOptions& options)
{
    if (!cryptoModule(options.crypto))
        throw InstallError("no crypto module is called " + options.crypto);
    if (options.unregistered && options.crypto != "omega")
        throw InstallError("only a customer of the RSA module switches to sealalpha");
    if (const std::size_t shortest = shortestPassPhrase(options.crypto); options.passPhrase.size() < shortest)
        throw InstallError(fmt::format("the crypto module {} refuses a pass phrase of fewer than {} characters",
                                       options.crypto, shortest));
    const std::string root = core::checkPath(platform::absolutePath(options.folder));
    for (const char* top : kTopFolders)
        require(!platform::exists(root + top), "replace the installation in", root);

    InstallOptions chosen = options;
    if (chosen.bankPort == kFreePort)
        chosen.bankPort = freePort();
    try {
        fill(root, chosen);
    } catch (...) {
        for (const char* top : kTopFolders)
            removeTree(root + top);
        throw;
    }
}

}  // namespace starter
