#pragma once

// A script library is a plug-in that registers ordinary C++ functions. Their signatures give the script's types:
//
//     EXPORTED int _QOL_REGISTRATION(core::VarTable& table)
//     {
//         core::ScriptLibrary library(table);
//         library.addType<Account>("account");
//         library.add("findAccount", [](const std::string& number) { return accounts().find(number); });
//         library.add("balance@account", [](const Account& account) { return account.balance(); });
//         return 1;
//     }
//     CHECK_EXPORT(core::kQolRegistration, _QOL_REGISTRATION);
//
//     C++                                   script
//     char; long                            char; long (32 bits)
//     bool, enums, other integers           int (16 bits)
//     Money; OdbDate; OdbTime               money; date; time
//     std::string                           string (a result may be any text)
//     std::string_view                      const string&
//     QolValue                              any
//     const T&; T&                          const T&; T&, written back after the call
//     ConstAnyOut&                          const any&, written back all the same
//     Object*, for a SystemObject           pointer, or the type added for it; null for a dead or forged handle
//     Object&                               the same; without an object the call is skipped and its result is empty
//     Object*&                              a variable of that type, written back after the call
//     VarArgs, last                         var_list

#include "kernel/data/binding/handles.h"
#include "kernel/script/runtime/program_stack.h"
#include "kernel/script/runtime/var_table.h"

#include <map>
#include <tuple>
#include <typeindex>

namespace core {

/// The arguments after the declared ones.
struct VarArgs : std::vector<QolValue> {
    /// Their texts, with nothing between them.
    [[nodiscard]] std::string joined() const;
};

/// For output parameters that compiled scripts know as constant.
struct ConstAnyOut : QolValue {
    using QolValue::operator=;
};

namespace detail {

template <class T>
using Pointee = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<T>>>;

template <class T>
concept HostObject = std::derived_from<Pointee<T>, SystemObject>;

template <class T>
constexpr QolType baseTypeFor()
{
    if constexpr (std::is_void_v<T>)
        return qol::kVoid;
    else if constexpr (std::is_same_v<T, char>)
        return qol::kChar;
    else if constexpr (std::is_same_v<T, long>)
        return qol::kLong;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return qol::kInt;
    else if constexpr (std::is_same_v<T, Money>)
        return qol::kMoney;
    else if constexpr (std::is_same_v<T, OdbDate>)
        return qol::kDate;
    else if constexpr (std::is_same_v<T, OdbTime>)
        return qol::kTime;
    else if constexpr (std::derived_from<T, QolValue>)
        return qol::kAny;
    else if constexpr (std::is_convertible_v<T, std::string_view>)
        return qol::kString;
    else
        static_assert(sizeof(T) == 0, "scripts have no such type");
}

template <class T>
auto fromScript(const QolValue& value)
{
    constexpr QolType kBase = baseTypeFor<T>();
    if constexpr (kBase == qol::kInt)
        return static_cast<T>(value.asInt());
    else if constexpr (qol::isInteger(kBase))
        return static_cast<T>(value.asLong());
    else if constexpr (kBase == qol::kMoney)
        return value.asMoney();
    else if constexpr (kBase == qol::kDate)
        return value.asDate();
    else if constexpr (kBase == qol::kTime)
        return value.asTime();
    else if constexpr (kBase == qol::kString)
        return value.asString();
    else
        return T{value};
}

template <class T>
QolValue toScript(const T& value)
{
    if constexpr (HostObject<T>)
        return toHandle(value);
    else if constexpr (qol::isInteger(baseTypeFor<T>()))
        return static_cast<std::int32_t>(value);
    else if constexpr (baseTypeFor<T>() == qol::kString)
        return std::string_view(value);
    else
        return value;
}

/// Holds one argument, in the form that the parameter takes, for the time of a call.
template <class Parameter>
struct Argument {
    using Value = std::remove_cvref_t<Parameter>;
    static constexpr bool kWritten = std::is_same_v<Parameter, Value&>;
    static constexpr bool kConstant = std::is_same_v<Parameter, const Value&> ||
                                      std::is_same_v<Value, std::string_view> || std::is_same_v<Value, ConstAnyOut>;
    static constexpr QolType kMarks = (kConstant ? qol::kConst : 0) | (kConstant || kWritten ? qol::kReference : 0);

    Argument(const ProgramStack& stack, int index) : value(fromScript<Value>(stack.getParam(index))) {}
    bool present() const { return true; }
    Parameter get() { return value; }
    void writeBack(ProgramStack& stack, int index) const
    {
        if constexpr (kWritten)
            stack.setParam(index, toScript(value));
    }

    decltype(fromScript<Value>({})) value;
};

template <HostObject Parameter>
struct Argument<Parameter> {
    static constexpr bool kWritten = std::is_same_v<Parameter, Pointee<Parameter>*&>;
    static constexpr bool kOptional = kWritten || std::is_pointer_v<Parameter>;
    static constexpr QolType kMarks = kWritten ? qol::kReference : 0;

    Argument(const ProgramStack& stack, int index)
        : object(fromHandle<Pointee<Parameter>>(stack.getParam(index).asLong()))
    {}
    bool present() const { return kOptional || object; }
    Parameter get()
    {
        if constexpr (kOptional)
            return object;
        else
            return *object;
    }
    void writeBack(ProgramStack& stack, int index) const
    {
        if constexpr (kWritten)
            stack.setParam(index, toHandle(object));
    }

    Pointee<Parameter>* object;
};

template <class Parameter>
requires std::is_same_v<std::remove_cvref_t<Parameter>, VarArgs>
struct Argument<Parameter> {
    Argument(const ProgramStack& stack, int first)
    {
        for (int index = first; index < stack.getParamCount(); ++index)
            values.push_back(stack.getParam(index));
    }
    bool present() const { return true; }
    const VarArgs& get() { return values; }
    void writeBack(ProgramStack&, int) const {}

    VarArgs values;
};

template <class Result, class... Parameters, class Function, int... Index>
void callFromScript(const Function& function, [[maybe_unused]] ProgramStack& stack,
                    std::integer_sequence<int, Index...>)
{
    [[maybe_unused]] std::tuple<Argument<Parameters>...> arguments{Argument<Parameters>(stack, Index)...};
    if (!(std::get<Index>(arguments).present() && ...))
        return;
    if constexpr (std::is_void_v<Result>)
        function(std::get<Index>(arguments).get()...);
    else
        stack.returnValue(toScript(function(std::get<Index>(arguments).get()...)));
    (std::get<Index>(arguments).writeBack(stack, Index), ...);
}

}  // namespace detail

/// Registers types and functions in the order of the calls. Compiled scripts know them by name.
class ScriptLibrary {
public:
    explicit ScriptLibrary(VarTable& table) : table_(table) {}

    /// Gives handles to Object a type of their own, in the functions added from now on.
    template <detail::HostObject Object>
    QolType addType(std::string_view name)
    {
        return types_[typeid(Object)] = table_.regType(name, qol::kPointer);
    }

    /// Takes a function or a lambda. The name function@type makes it a method of that type.
    template <class Function>
    void add(std::string_view name, Function function)
    {
        add(name, std::move(function), static_cast<decltype(std::function(function))*>(nullptr));
    }

private:
    template <class Function, class Result, class... Parameters>
    void add(std::string_view name, Function function, std::function<Result(Parameters...)>*)
    {
        v_def entry = v_def::makeFunc(name, typeFor<Result>(), [function](ProgramStack& stack) {
            detail::callFromScript<Result, Parameters...>(function, stack,
                                                          std::make_integer_sequence<int, sizeof...(Parameters)>{});
        });
        (declare<Parameters>(entry), ...);
        table_.regFunc(std::move(entry));
    }

    template <class Parameter>
    void declare(v_def& entry) const
    {
        if constexpr (std::is_same_v<std::remove_cvref_t<Parameter>, VarArgs>)
            entry.flags |= v_def::kVariadic;
        else
            entry.parameters.push_back(typeFor<Parameter>() | detail::Argument<Parameter>::kMarks);
    }

    template <class T>
    [[nodiscard]] QolType typeFor() const
    {
        if constexpr (detail::HostObject<T>)
            return handleType(typeid(detail::Pointee<T>));
        else
            return detail::baseTypeFor<std::remove_cvref_t<T>>();
    }

    [[nodiscard]] QolType handleType(std::type_index object) const;

    VarTable& table_;
    std::map<std::type_index, QolType> types_;
};

}  // namespace core
