#pragma once

// How a crypto module's exports begin: on the interface thread, where its windows belong, as a transport may call from
// the session's thread, and with no exception let out of the library.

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
