// A script library with a function for each way of passing a value.

#include "kernel/script/script_library.h"
#include "kernel/script/tests/library/host.h"

#include <stdexcept>

namespace {

struct Account : core::SystemObject {
    core::Money balance;
};

struct Note : core::SystemObject {};

void addAccounts(core::ScriptLibrary& library)
{
    library.addType<Account>("account");
    library.addType<Note>("note");
    // The account is created with new here and deleted by close@account, so the two belong
    // together.
    library.add("openAccount", [] { return new Account; });
    library.add("close@account", [](Account* account) { delete account; });
    library.add("credit@account", [](Account& account, core::Money sum) { return account.balance += sum; });
    // Taking a pointer lets the function answer for an empty value too, which gives false.
    library.add("isNote", [](const Note* note) { return note != nullptr; });
}

// Exchanges two variables by two routes: the first through the address held in its parameter, the
// second through its parameter index.
void swapByAddress(core::ProgramStack& stack)
{
    const core::stackAddr first{static_cast<std::int16_t>(stack.getParamAddr(0))};
    // The first value must be copied before the next line overwrites it, or both variables would
    // end up with the second value.
    const core::QolValue former = stack.getAddrValue(first).value();
    stack.setParamAddr(first, stack.getParam(1));
    stack.setParam(1, former);
}

}  // namespace

EXPORTED int _QOL_REGISTRATION(core::VarTable& table)
{
    core::ScriptLibrary library(table);
    addAccounts(library);
    // The text is taken by reference, so the tail lands in the script's own variable.
    library.add("append", [](std::string& text, std::string_view tail) { text += tail; });
    library.add("fill", [](core::ConstAnyOut& value) { value = std::string("42nd"); });
    library.add("join", [](char mark, const core::VarArgs& values) { return mark + values.joined(); });
    library.add("callHost", [](Host& host, const std::string& text) { return host.onCall(text); });
    library.add("explode", [] { throw std::runtime_error("broken library"); });

    constexpr core::QolType kAnyVariable = core::qol::kAny | core::qol::kReference;
    // swap reads the stack itself, so its parameter types are spelled out by hand instead of being
    // derived from a C++ signature.
    table.regFunc(core::v_def::makeFunc("swap", core::qol::kVoid, swapByAddress, {kAnyVariable, kAnyVariable}));
    return 1;
}
CHECK_EXPORT(core::kQolRegistration, _QOL_REGISTRATION);
