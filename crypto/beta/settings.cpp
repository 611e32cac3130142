/*
 * Converts the path values of a signature's record from cp1251 to cp866, sets relative ones under
 * the installation, and gathers them into a Signature. findSignature gets the record from the
 * shared provider code and reads its paths through storedPath, so they follow one rule.
 */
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
    // An empty value stays empty instead of being remade into an installation path.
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
    auto found = providers::findSignerRecord(settings, kKeySection, key.ident, attendance);
    if (!found)
        return std::nullopt;
    const core::SimpleRecord& record = found->record;
    return Signature{std::move(found->signer),
                     key.password,
                     storedPath(record, kKeyPath),
                     storedPath(record, kCertPath) + WIN2DOS(WinText::fromBytes(record.asString(kCertFile))),
                     storedPath(record, kCaFile),
                     storedPath(record, kBankCert)};
}

}  // namespace sealbeta
