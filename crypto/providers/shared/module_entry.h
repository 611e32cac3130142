#pragma once

// How a crypto module's exports begin: on the interface thread, where its windows belong, as a transport may call from
// the session's thread, and through the guard of every export.

#include "contracts/crypto_module.h"
#include "crypto/providers/shared/messages.h"
#include "kernel/data/binding/export.h"
#include "platform/os/export_guard.h"
#include "platform/ui/ui_thread.h"
#include "view/messages.h"

#include <functional>

namespace providers {

template <class Work>
auto enterModule(const Work& work)
{
    using Result = decltype(work());
    Result result{};
    ui::runOnUiThread([&] { result = platform::guardExport(Result{}, work); });
    return result;
}

inline void enterModuleVoid(const std::function<void()>& work)
{
    ui::runOnUiThread([&] { platform::guardExport(work); });
}

}  // namespace providers

/// Defines an entry of the crypto-module contract that takes the call block alone, as `task`, and runs the module's
/// walk over it:
///
///     RUN_ENTRY(_CODE_FUNC_NV, contracts::kCodeFuncNv, runCoding(task, false));
#define RUN_ENTRY(name, contract, run)                                                                                 \
    EXPORTED void name(contracts::CryptoTask& task)                                                                    \
    {                                                                                                                  \
        providers::enterModuleVoid([&task] {                                                                           \
            const providers::SilentFailures told(task.tellFailure);                                                    \
            run;                                                                                                       \
        });                                                                                                            \
    }                                                                                                                  \
    CHECK_EXPORT(contract, name)
