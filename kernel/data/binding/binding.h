#pragma once

// Libraries by file name and their functions by exported name. A library is loaded when first asked for, and stays.

#include "kernel/data/binding/export.h"
#include "platform/os/library.h"

namespace core {

/// Empty when the library could not be loaded.
using Module = std::optional<platform::Library>;

[[nodiscard]] Module getModule(std::string_view library);

/// Null when the library or the name is missing. Prefer the typed forms below.
[[nodiscard]] void* getFunction(const Module& module, std::string_view name);
[[nodiscard]] void* getFunction(std::string_view library, std::string_view name);

/// For a name that comes from a settings file, make the contract on the spot: Export<Signature>{name}.
template <class Signature>
[[nodiscard]] Signature* getFunction(const Module& module, Export<Signature> contract)
{
    return reinterpret_cast<Signature*>(getFunction(module, contract.name));
}

template <class Signature>
[[nodiscard]] Signature* getFunction(std::string_view library, Export<Signature> contract)
{
    return getFunction(getModule(library), contract);
}

/// Why this thread's last request failed, for the user; empty after a success.
[[nodiscard]] std::string getDLLError();

// As nothing is ever unloaded, there is one library session and it cannot fail.
constexpr int openDLLSession()
{
    return 1;
}
constexpr int currentDLLSession()
{
    return 1;
}
constexpr bool selectDLLSession(int /*session*/)
{
    return true;
}
constexpr void closeDLLSession(int /*session*/) {}
constexpr void closeDLL(std::string_view /*library*/) {}

}  // namespace core
