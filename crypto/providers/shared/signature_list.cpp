/*
 * Copies a key section out of the current settings, so later changes there do not show in the
 * list.
 */
#include "crypto/providers/shared/signature_list.h"

#include "crypto/providers/shared/task_settings.h"

namespace providers {

SignatureList::SignatureList(std::string_view section)
{
    copySection(getSection(section), &records_);
}

WinText SignatureList::nameAt(int row) const
{
    return DOS2WIN(at(row).asString(contracts::kSignatureName));
}

contracts::SignerRole SignatureList::roleAt(int row) const
{
    // The stored number is not checked; for one outside kChoosableRoles, choiceOf() gives -1.
    return contracts::SignerRole{at(row).asInt(contracts::kSignatureRole)};
}

}  // namespace providers
