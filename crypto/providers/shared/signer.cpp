/*
 * Looks up a signature by name in a key section of the settings and reports a name that is not
 * there. One function does the search and the other drops the record from its result.
 */
#include "crypto/providers/shared/signer.h"

#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/format_text.h"

namespace providers {

std::optional<SignerRecord> findSignerRecord(const core::SimpleTask& settings, std::string_view keySection,
                                             std::string_view name, Attendance attendance)
{
    const core::SimpleSection& signatures = settings.section(keySection);
    // Gathered in a pass of its own, since the search below stops at the first match: records with
    // roles 1 and 2 give 3, whichever of them is found.
    int rolesAtHand = 0;
    for (const core::SimpleRecord& record : signatures)
        rolesAtHand |= record.asInt(contracts::kSignatureRole);
    for (const core::SimpleRecord& record : signatures) {
        if (record.asString(contracts::kSignatureName) == name)
            return SignerRecord{
                // The result refers to the record inside the settings, so it is valid only while
                // they and that section stay unchanged.
                Signer{std::string(name), contracts::SignerRole{record.asInt(contracts::kSignatureRole)}, rolesAtHand},
                record};
    }
    report(attendance, formatText("Имя %s не найдено в списке ключей"_dos, name));
    return std::nullopt;
}

std::optional<Signer> findSigner(const core::SimpleTask& settings, std::string_view keySection, std::string_view name,
                                 Attendance attendance)
{
    auto found = findSignerRecord(settings, keySection, name, attendance);
    if (!found)
        return std::nullopt;
    return std::move(found->signer);
}

}  // namespace providers
