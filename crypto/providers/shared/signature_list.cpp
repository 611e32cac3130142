#include "crypto/providers/shared/signature_list.h"

#include "crypto/providers/shared/task_settings.h"
#include "kernel/data/text/text.h"

namespace providers {

SignatureList::SignatureList(std::string_view section) : section_(section)
{
    copySection(getSection(section_), &records_);
}

WinText SignatureList::nameAt(int row) const
{
    return DOS2WIN(at(row).asString(contracts::kSignatureName));
}

contracts::SignerRole SignatureList::roleAt(int row) const
{
    return contracts::SignerRole{at(row).asInt(contracts::kSignatureRole)};
}

bool SignatureList::setRole(int row, contracts::SignerRole role)
{
    if (roleAt(row) == role)
        return false;
    at(row).add(contracts::kSignatureRole, static_cast<std::int64_t>(role));
    modified_ = true;
    return true;
}

void SignatureList::remove(int row)
{
    if (records_.goTo(row))
        records_.del();
    modified_ = true;
}

core::SimpleRecord& SignatureList::add(core::SimpleRecord record)
{
    modified_ = true;
    return records_.add(std::move(record));
}

bool SignatureList::refusesName(const WinText& name) const
{
    if (!core::notEmpty(name.bytes()))
        return true;
    for (int row = 0; row < count(); ++row) {
        if (nameAt(row) == name)
            return true;
    }
    return false;
}

bool SignatureList::save()
{
    core::SimpleSection* const target = getSection(section_);
    if (!target)
        return false;
    const core::SimpleSection former = *target;
    copySection(&records_, target);
    if (saveTask()) {
        modified_ = false;
        return true;
    }
    // The program must not work by settings that the next start will not find.
    copySection(&former, target);
    return false;
}

}  // namespace providers
