#pragma once

#include <string_view>
#include <type_traits>

namespace core {

/// The name of a function that is bound at run time, with its signature. Both sides compile against it:
///
///     inline constexpr Export<int(CryptoTask&)> kCodeFunc{"_CODE_FUNC"};  // the contract
///     auto* code = getFunction(library, kCodeFunc);                       // the caller
///     EXPORTED int _CODE_FUNC(CryptoTask& task) { ... }                   // the library
///     CHECK_EXPORT(kCodeFunc, _CODE_FUNC);
template <class Signature>
struct Export {
    using Function = Signature;

    std::string_view name;
};

}  // namespace core

/// Makes a function visible under its plain name.
#define EXPORTED extern "C" __attribute__((visibility("default")))

/// Refuses to compile when the function's name or signature is not the contract's.
#define CHECK_EXPORT(contract, function)                                                                               \
    static_assert((contract).name == #function &&                                                                      \
                  std::is_convertible_v<decltype(&function), std::remove_cvref_t<decltype(contract)>::Function*>)
