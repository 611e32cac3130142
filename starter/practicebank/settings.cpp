#include "starter/practicebank/settings.h"

#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"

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
                      .blocked = bank.asInt("Blocked") != 0};
    for (const core::SimpleRecord& signer : task.section("Signer"))
        settings.signers.push_back(signer.asString("Name"));
    for (const core::SimpleRecord& refused : task.section("Refused"))
        settings.refusedTypes.insert(refused.asInt("Type"));
    return settings;
}

}  // namespace practicebank
