/*
 * Switches a finished installation from its RSA settings to sealgamma.dll: it makes a key for the
 * bank and one for each signature, lets both sides take over each other's public records, and then
 * writes the new settings. The names and roles of the signatures come from the KeyRSA section, so
 * zbr.ini and bank.ini must exist beforehand. Every step that fails throws through require(). Both
 * settings files are written last, so they do not name keys that could not be made.
 */
#include "starter/mkinstall/token_keys.h"

#include "contracts/crypto_module.h"
#include "crypto/ukt/ukt.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/byte_order.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/random.h"
#include "starter/mkinstall/sources.h"

#include <ctime>

namespace starter {
namespace {

constexpr char kUserFolder[] = "DATA\\USERS\\DEFAULT\\";
constexpr char kBankFolder[] = "BANK\\";
constexpr char kKeyFolder[] = "DATA\\USERS\\DEFAULT\\KEYS\\UKT";  ///< as the settings keep it, from the installation
constexpr char kBankKeys[] = "KEYS";
// Begins with a separator because the key folders above have none at their end.
constexpr char kPublicKeys[] = "\\pubkeys.ukt";

/// What pubkeys.ukt holds for each key, one after another.
constexpr std::size_t kPublicRecordSize = 225;
constexpr int kYearsValid = 1;

core::SimpleTask readTask(const std::string& path)
{
    core::SimpleTask task;
    require(task.readFile(path), "read", path);
    return task;
}

// A task that cannot be turned into text and a file that cannot be written are reported alike; in
// the first case the file is not touched.
void writeTask(const std::string& path, const core::SimpleTask& task, platform::Privacy privacy)
{
    const auto text = task.toText();
    require(text && platform::writeFile(path, *text, privacy), "write", path);
}

std::string dateIn(int years)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts months from 0 and years from 1900: month 2 prints as 03, and year 130 with one
    // year added as 2031.
    return formatText("%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900 + years);
}

// Takes name and password in cp866 and hands them to the library in cp1251. Public and secret part
// go into the same folder.
void makeKey(const std::string& folder, std::string_view name, std::string_view password)
{
    char keyId[65]{};
    char publicKey[201]{};
    const int code =
        I_ZBRMakeKey(folder.c_str(), folder.c_str(), DOS2WIN(name).bytes().c_str(), DOS2WIN(password).bytes().c_str(),
                     dateIn(0).c_str(), dateIn(kYearsValid).c_str(), "1", keyId, publicKey);
    require(code == ZBR_OK, formatText("make (code %d) the key of", code), platform::toUtf8(name));
}

/// The record of a key from another folder, which must know no key of that name yet.
void addPublicKey(const std::string& folder, std::string_view name, const std::string& recordFile)
{
    const int code = I_ZBRAddPubKey(folder.c_str(), DOS2WIN(name).bytes().c_str(), recordFile.c_str());
    require(code == ZBR_OK, formatText("add (code %d) the public key to", code), folder);
}

std::string randomPassword()
{
    // 16 bytes give 32 hexadecimal digits, plain ASCII that makeKey's conversion leaves unchanged.
    return platform::hexText(platform::randomBytes(16), platform::HexCase::Lower);
}

}  // namespace

// `root` must end with a separator, and the pass phrase must be cp866.
void installTokenKeys(const std::string& root, std::string_view passPhrase)
{
    const std::string settingsFile = root + kUserFolder + "zbr.ini";
    const std::string bankFile = root + kBankFolder + "bank.ini";
    core::SimpleTask settings = readTask(settingsFile);
    core::SimpleTask bankSettings = readTask(bankFile);
    const std::string bankName = settings.record("SetRSA").asString("KeyBank");

    // The bank starts unattended, but the library wants a password for every key.
    const std::string bankKeys = root + kBankFolder + kBankKeys;
    const std::string bankPassword = randomPassword();
    require(platform::createFolders(bankKeys), "create", bankKeys);
    makeKey(bankKeys, bankName, bankPassword);

    const std::string keys = root + kKeyFolder;
    require(platform::createFolders(keys), "create", keys);
    settings.setRec("Interface").add("CODE_DLL", "sealgamma.dll");
    for (const core::SimpleRecord& signature : settings.section("KeyRSA")) {
        const std::string name = signature.asString(contracts::kSignatureName);
        // The order of these calls is the order of the records in pubkeys.ukt, which the copying
        // below relies on.
        makeKey(keys, name, passPhrase);
        settings.add("KeyCPC").add(
            {{std::string(contracts::kSignatureName), name},
             {std::string(contracts::kSignatureRole), signature.asString(contracts::kSignatureRole)},
             {"keyDirPub", kKeyFolder},
             {"keyDirSec", kKeyFolder}});
    }
    // The module hands the bank's name to the library as the user typed it.
    settings.setRec("SetCPC").add(contracts::kSignatureName, DOS2WIN(bankName).bytes());

    // Each side takes the other's records before it holds any record but its own.
    addPublicKey(keys, bankName, bankKeys + kPublicKeys);
    // The user's own records come first, in the order of KeyCPC, and the bank's last. With two
    // signatures they start at bytes 0 and 225 and the bank's at 450, which the loop does not
    // reach.
    const auto records = platform::readFile(keys + kPublicKeys);
    require(records.has_value(), "read", keys + kPublicKeys);
    // The library takes a record from a file, so each one passes through this file, overwritten
    // every time.
    const std::string recordFile = root + kBankFolder + "record.ukt";
    int index = 0;
    for (const core::SimpleRecord& signature : settings.section("KeyCPC")) {
        require(platform::writeFile(recordFile, records->substr(kPublicRecordSize * index++, kPublicRecordSize)),
                "write", recordFile);
        addPublicKey(bankKeys, signature.asString(contracts::kSignatureName), recordFile);
    }
    platform::removeFile(recordFile);

    bankSettings.setRec("Bank").add("Crypto", "gamma");
    bankSettings.setRec("Bank").add("PublicKeys", kBankKeys);
    bankSettings.setRec("Bank").add("SecretKeys", kBankKeys);
    bankSettings.setRec("Bank").add("Password", bankPassword);
    writeTask(settingsFile, settings, platform::Privacy::Normal);
    // Holds the bank's password as plain text, so it is for the owner only; the user's settings
    // contain none.
    writeTask(bankFile, bankSettings, platform::Privacy::OwnerOnly);
}

}  // namespace starter
