#pragma once

// How a crypto module's exports begin: on the interface thread, where its windows belong, as a transport may call from
// the session's thread, and with no exception let out of the library.

#include "contracts/crypto_module.h"
#include "kernel/data/binding/export.h"
#include "platform/ui/ui_thread.h"
#include "view/messages.h"

#include <functional>

namespace providers {

template <class Work>
auto enterModule(const Work& work)
{
    decltype(work()) result{};
    ui::runOnUiThread([&] {
        try {
            result = work();
        } catch (const std::exception& error) {
            wxf::wxfErrorMessage(platform::dosFromUtf8(error.what()));
        }
    });
    return result;
}

inline void enterModuleVoid(const std::function<void()>& work)
{
    enterModule([&] { return work(), true; });
}

}  // namespace providers

/// Defines an entry of the crypto-module contract that takes the call block alone, as `task`, and runs the module's
/// walk over it:
///
///     RUN_ENTRY(_CODE_FUNC_NV, contracts::kCodeFuncNv, runCoding(task, false));
#define RUN_ENTRY(name, contract, run)                                                                                 \
    EXPORTED void name(contracts::CryptoTask& task)                                                                    \
    {                                                                                                                  \
        providers::enterModuleVoid([&task] { run; });                                                                  \
    }                                                                                                                  \
    CHECK_EXPORT(contract, name)
