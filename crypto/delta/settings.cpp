/*
 * Reads a signature and the bank's subject out of the settings for a run. Both functions return
 * nothing when the data is lacking, so a caller need not tell a missing record from an empty one.
 */
#include "crypto/delta/settings.h"

#include "kernel/data/taskfile/simple_task.h"

namespace sealdelta {

std::optional<Signature> findSignature(const core::SimpleTask& settings, const WinText& name,
                                       providers::Attendance attendance)
{
    // Records hold names in the DOS encoding, so the name is converted before the search.
    const std::string dosName = WIN2DOS(name);
    auto found = providers::findSignerRecord(settings, kKeySection, dosName, attendance);
    if (!found)
        return std::nullopt;
    // A default signature keeps the profile it once had, but the utility is to choose.
    const bool isDefault = found->record.asString(kDefault) == "1";
    // An empty profile stands for the utility's default, even if the record still holds a name
    // such as "work".
    return Signature{std::move(found->signer), isDefault ? WinText() : DOS2WIN(found->record.asString(kProfile))};
}

std::optional<std::string> bankSubject(const core::SimpleTask& settings)
{
    if (settings.section(kBankSection).empty())
        return std::nullopt;
    std::string subject = settings.record(kBankSection).asString(kBankSubject);
    // A record with a blank subject counts as no subject, the same as an empty section.
    if (subject.empty())
        return std::nullopt;
    return subject;
}

}  // namespace sealdelta
