/*
 * Turns records of the settings into the signature and the bank that a run works with. Both
 * functions only read the settings, and both answer with nothing when the record they need is
 * absent.
 */
#include "crypto/alpha/settings.h"

#include "contracts/certificate_module.h"
#include "crypto/alpha/certificates/stores.h"
#include "crypto/alpha/keys/key_library.h"
#include "kernel/data/taskfile/simple_task.h"

namespace sealalpha {

std::optional<Signature> findSignature(const core::SimpleTask& settings, std::string_view name,
                                       providers::Attendance attendance)
{
    auto found = providers::findSignerRecord(settings, kKeySection, name, attendance);
    if (!found)
        return std::nullopt;
    const core::SimpleRecord& record = found->record;
    // Only the signer is moved out of found, so the record stays readable for the paths. CertPath
    // and CertFile are joined as they stand, so CertPath has to bring its own separator.
    return Signature{std::move(found->signer), withSeparator(record.asString(contracts::kKeyPath)),
                     record.asString(contracts::kCertPath) + record.asString(contracts::kCertFile)};
}

std::optional<BankSettings> bankSettings(const core::SimpleTask& settings)
{
    if (settings.section(kBankSettings).empty())
        return std::nullopt;
    const core::SimpleRecord& record = settings.record(kBankSettings);
    const int days = record.asInt(contracts::kConfirmDay);
    const std::string folder = record.asString(contracts::kDirBankCert);
    // A stored 0 counts as not set and becomes 14 days.
    return BankSettings{folder, folder + record.asString(contracts::kBankCert), days != 0 ? days : 14};
}

}  // namespace sealalpha
