/*
 * Loads a session coder from a named library and tells how far it got, an empty name counting as a
 * missing library.
 */
#include "comm/tcp/coder.h"

#include "kernel/data/binding/binding.h"

namespace tcplink {

LoadedCoder loadCoder(std::string_view library)
{
    const core::Module module = library.empty() ? std::nullopt : core::getModule(library);
    if (!module)
        return {CoderResult::NoLibrary};
    auto* getPlugin = core::getFunction(module, contracts::kGetPlugin);
    if (!getPlugin)
        return {CoderResult::NoEntry};
    auto coder = getPlugin();
    // Braced values are evaluated from left to right, so the test of coder is made before the move
    // empties it.
    return {coder ? CoderResult::Loaded : CoderResult::Refused, std::move(coder)};
}

}  // namespace tcplink
