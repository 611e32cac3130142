// The signature chooser, for what needs a signer outside the runs: the carrier that receives an authority's
// certificate, for one.

#include "contracts/crypto_module.h"
#include "crypto/alpha/certificates/stores.h"
#include "crypto/alpha/entry.h"
#include "crypto/providers/shared/dialogs/signature_chooser.h"
#include "kernel/data/binding/binding.h"

namespace sealalpha {

EXPORTED std::optional<WinText> _GETNAMEUSER()
{
    return enter([] { return providers::chooseSignature(kKeySection, "Выбор ключевого носителя"); });
}
CHECK_EXPORT(contracts::kGetNameUser, _GETNAMEUSER);

}  // namespace sealalpha
