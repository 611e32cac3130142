#pragma once

#include "kernel/data/binding/export.h"

namespace formdesk {

/// Forms spell a name with or without a leading underscore. Tells the user when there is no such function.
[[nodiscard]] void* findLibraryFunction(std::string_view library, std::string_view name);

template <class Signature, class Argument>
void callLibrary(std::string_view library, core::Export<Signature> function, Argument argument)
{
    if (void* found = findLibraryFunction(library, function.name))
        reinterpret_cast<Signature*>(found)(argument);
}

}  // namespace formdesk
