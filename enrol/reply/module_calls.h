#pragma once

// The certificate module's functions, bound by name at each use whatever crypto module the user works with.

#include "contracts/certificate_module.h"
#include "kernel/data/binding/binding.h"
#include "view/messages.h"

namespace enrolreply {

/// Null after "Ошибка загрузки DLL кодирования".
template <class Signature>
[[nodiscard]] Signature* certificateModule(core::Export<Signature> function)
{
    Signature* bound = core::getFunction(contracts::kCertificateModule, function);
    if (!bound)
        wxf::wxfWinErrorMessage("Ошибка загрузки DLL кодирования"_win);
    return bound;
}

}  // namespace enrolreply
