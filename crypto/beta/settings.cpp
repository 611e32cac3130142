#include "crypto/beta/settings.h"

#include "account/user.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/certs/carrier.h"

namespace sealbeta {
namespace {

bool isAbsolute(std::string_view path)
{
    return path.starts_with('/') || path.starts_with('\\') || platform::certs::isFloppyPath(path);
}

}  // namespace

std::string storedPath(const core::SimpleRecord& record, std::string_view key)
{
    return pathOf(record.asString(key));
}

std::string pathOf(std::string_view recordValue)
{
    const std::string path = WIN2DOS(WinText::fromBytes(recordValue));
    if (path.empty() || isAbsolute(path))
        return path;
    return account::remakePath(path);
}

std::string recordPath(std::string_view path)
{
    return DOS2WIN(path).bytes();
}

std::optional<Signature> findSignature(const core::SimpleTask& settings, const contracts::KeyAnswer& key,
                                       providers::Attendance attendance)
{
    auto signer = providers::findSigner(settings, kKeySection, key.ident, attendance);
    if (!signer)
        return std::nullopt;
    for (const core::SimpleRecord& record : settings.section(kKeySection)) {
        if (record.asString(contracts::kSignatureName) != key.ident)
            continue;
        return Signature{*signer,
                         key.password,
                         storedPath(record, kKeyPath),
                         storedPath(record, kCertPath) + WIN2DOS(WinText::fromBytes(record.asString(kCertFile))),
                         storedPath(record, kCaFile),
                         storedPath(record, kBankCert)};
    }
    return std::nullopt;
}

}  // namespace sealbeta
