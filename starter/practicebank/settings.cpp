#include "starter/practicebank/settings.h"

#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"

#include <algorithm>
#include <stdexcept>

namespace practicebank {
namespace {

constexpr char kSettingsFile[] = "bank.ini";
constexpr std::string_view kSwitch = "Switch";
constexpr std::string_view kSwitchSigner = "SwitchSigner";

core::SimpleTask readTask(const std::string& path)
{
    core::SimpleTask task;
    if (!task.readFile(path))
        throw std::runtime_error("cannot read " + path);
    return task;
}

// It may hold the password of the bank's key.
void writeTask(const std::string& path, const core::SimpleTask& task)
{
    const auto text = task.toText();
    if (!text || !platform::writeFile(path, *text, platform::Privacy::OwnerOnly))
        throw std::runtime_error("cannot write " + path);
}

CryptoKind cryptoKind(std::string_view crypto)
{
    if (crypto == "gamma")
        return CryptoKind::Token;
    if (crypto == "alpha" || crypto == "beta" || crypto == "delta")
        return CryptoKind::Certificate;
    return CryptoKind::Rsa;
}

std::vector<std::string> namesIn(const core::SimpleTask& task, std::string_view section)
{
    std::vector<std::string> names;
    for (const core::SimpleRecord& signer : task.section(section))
        names.push_back(signer.asString("Name"));
    return names;
}

void removeSections(core::SimpleTask& task, std::string_view name)
{
    while (task.get(name))
        task.del();
}

}  // namespace

Settings Settings::read(std::string_view folder)
{
    const std::string root = core::checkPath(platform::absolutePath(folder));
    const core::SimpleTask task = readTask(root + kSettingsFile);

    const core::SimpleRecord& bank = task.record("Bank");
    Settings settings{.folder = root,
                      .name = bank.asString("Name"),
                      .client = bank.asString("Client"),
                      .port = static_cast<std::uint16_t>(bank.asInt("Port")),
                      .crypto = cryptoKind(bank.asString("Crypto")),
                      .publicKeys = root + bank.asString("PublicKeys"),
                      .secretKeys = root + bank.asString("SecretKeys"),
                      .password = bank.asString("Password"),
                      .blocked = bank.asInt("Blocked") != 0,
                      .signers = namesIn(task, "Signer"),
                      .authority = root + bank.getStrField("Authority", "CA\\"),
                      .clientInn = bank.asString("ClientINN")};
    for (const core::SimpleRecord& refused : task.section("Refused"))
        settings.refusedTypes.insert(refused.asInt("Type"));
    return settings;
}

std::optional<Settings> Settings::readSwitch(std::string_view folder)
{
    Settings settings = read(folder);
    const core::SimpleTask task = readTask(settings.folder + kSettingsFile);
    if (!task.has(kSwitch))
        return std::nullopt;
    const core::SimpleRecord& side = task.record(kSwitch);
    settings.crypto = cryptoKind(side.asString("Crypto"));
    settings.publicKeys = settings.folder + side.asString("PublicKeys");
    settings.secretKeys = settings.folder + side.asString("SecretKeys");
    settings.signers = namesIn(task, kSwitchSigner);
    settings.signerSection = kSwitchSigner;
    return settings;
}

void Settings::completeSwitch(std::string_view folder)
{
    const std::string path = core::checkPath(platform::absolutePath(folder)) + kSettingsFile;
    core::SimpleTask task = readTask(path);
    if (!task.has(kSwitch))
        return;
    const core::SimpleRecord side = task.record(kSwitch);
    const std::vector<std::string> signers = namesIn(task, kSwitchSigner);

    core::SimpleRecord& bank = task.setRec("Bank");
    for (const char* key : {"Crypto", "PublicKeys", "SecretKeys"})
        bank.add(key, side.asString(key));
    for (const std::string_view section : {std::string_view("Signer"), kSwitch, kSwitchSigner})
        removeSections(task, section);
    for (const std::string& name : signers)
        task.add("Signer").add({{"Name", name}});
    writeTask(path, task);
}

void Settings::addSigner(std::string_view name)
{
    if (std::ranges::count(signers, name) != 0)
        return;
    const std::string path = folder + kSettingsFile;
    core::SimpleTask task = readTask(path);
    task.add(signerSection).add({{"Name", std::string(name)}});
    writeTask(path, task);
    signers.emplace_back(name);
}

}  // namespace practicebank
