/*
 * Reads bank.ini into a Settings and adds new signers to both. Relative names in the file are
 * joined to the bank's folder, which is made absolute first, so a later change of working
 * directory does not move them.
 */
#include "starter/practicebank/settings.h"

#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"

#include <algorithm>
#include <stdexcept>

namespace practicebank {

Settings Settings::read(std::string_view folder)
{
    const std::string root = core::checkPath(platform::absolutePath(folder));
    core::SimpleTask task;
    if (!task.readFile(root + "bank.ini"))
        throw std::runtime_error("cannot read " + root + "bank.ini");

    const core::SimpleRecord& bank = task.record("Bank");
    const std::string crypto = bank.asString("Crypto");
    // A kind of crypto that is missing or not named here falls back to Rsa: "gamma" gives Token,
    // "beta" gives Certificate, an empty value Rsa.
    Settings settings{.folder = root,
                      .name = bank.asString("Name"),
                      .client = bank.asString("Client"),
                      .port = static_cast<std::uint16_t>(bank.asInt("Port")),
                      .crypto = crypto == "gamma"                                            ? CryptoKind::Token
                                : crypto == "alpha" || crypto == "beta" || crypto == "delta" ? CryptoKind::Certificate
                                                                                             : CryptoKind::Rsa,
                      .publicKeys = root + bank.asString("PublicKeys"),
                      .secretKeys = root + bank.asString("SecretKeys"),
                      .password = bank.asString("Password"),
                      .blocked = bank.asInt("Blocked") != 0,
                      .authority = root + bank.getStrField("Authority", "CA\\"),
                      .clientInn = bank.asString("ClientINN")};
    // The order of the records is kept, and it is the order in which the signers of an opened
    // message are listed.
    for (const core::SimpleRecord& signer : task.section("Signer"))
        settings.signers.push_back(signer.asString("Name"));
    for (const core::SimpleRecord& refused : task.section("Refused"))
        settings.refusedTypes.insert(refused.asInt("Type"));
    return settings;
}

void Settings::addSigner(std::string_view name)
{
    // The list in memory decides what is known, not the file.
    if (std::ranges::count(signers, name) != 0)
        return;
    const std::string path = folder + "bank.ini";
    core::SimpleTask task;
    // The file is read anew and written back whole, so its other records are carried over from
    // what it holds now, not from these settings.
    if (!task.readFile(path))
        throw std::runtime_error("cannot read " + path);
    task.add("Signer").add({{"Name", std::string(name)}});
    // It may hold the password of the bank's key.
    const auto text = task.toText();
    if (!text || !platform::writeFile(path, *text, platform::Privacy::OwnerOnly))
        throw std::runtime_error("cannot write " + path);
    // Comes last, so that a failed read or write leaves the list as it was.
    signers.emplace_back(name);
}

}  // namespace practicebank
