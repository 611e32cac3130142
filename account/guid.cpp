/*
 * Looks the generator up by name at each call; a missing function and a non-zero result both give
 * nullopt.
 */
#include "account/guid.h"

#include "kernel/data/binding/binding.h"

namespace account {

std::optional<std::string> getGUID()
{
    auto* makeGuid = core::getFunction(kDocumentsLibrary, kGetGUID);
    std::string guid;
    if (!makeGuid || makeGuid(guid) != 0)
        return std::nullopt;
    return guid;
}

}  // namespace account
