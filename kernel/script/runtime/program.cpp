#include "kernel/script/runtime/program.h"

#include "kernel/data/values/var_list.h"
#include "platform/os/encoding.h"

#include <algorithm>

namespace core {
namespace {

constexpr std::string_view kStartHook = "qol_start";
constexpr std::string_view kStopHook = "qol_stop";

bool hasBody(const v_def& entry)
{
    return entry.is(v_def::kFunction) && !entry.is(v_def::kLibrary) && entry.address != v_def::kNoAddress;
}

/// Each in its parameter's type, or in its own where none is declared.
std::vector<QolValue> valuesOf(const VarList* arguments, const v_def& function)
{
    std::vector<QolValue> values;
    for (int index = 0; arguments && index < arguments->getCount(); ++index) {
        const QolValue value(*arguments->item(index));
        const QolType declared =
            index < std::ssize(function.parameters) ? qol::baseOf(function.parameters[index]) : QolType{qol::kAny};
        values.push_back(declared == qol::kAny ? value : value.convertedTo(declared));
    }
    return values;
}

void writeBack(const std::vector<QolValue>& values, const v_def& function, const VarList& arguments)
{
    for (std::size_t index = 0; index < std::min(values.size(), function.parameters.size()); ++index) {
        DField* argument = arguments.item(static_cast<int>(index));
        if (argument && (function.parameters[index] & qol::kReference))
            values[index].storeInto(*argument);
    }
}

}  // namespace

QOL_Program::QOL_Program(ProgramImage image, std::int64_t stepLimit)
    : image_(std::move(image)), interpreter_(image_, stepLimit), initialisation_(interpreter_.initialise()),
      status_(initialisation_)
{
    runHookGroup(v_def::kInitialPrefix);
}

QOL_Program::~QOL_Program()
{
    // For good, so that nothing the final functions do can close the program a second time.
    ++runs_;
    runHookGroup(v_def::kFinalPrefix);
}

bool QOL_Program::runFunction(std::string_view name, DField* result, VarList* arguments)
{
    ++runs_;
    status_ = ProgramStatus::Ok;
    status_ = findAndCall(name, result, arguments);
    --runs_;
    return status_ == ProgramStatus::Ok;
}

ProgramStatus QOL_Program::findAndCall(std::string_view name, DField* result, VarList* arguments)
{
    const auto& entries = image_.names.entries();
    if (entries.empty())
        return ProgramStatus::NoNames;
    if (name.empty())
        name = entries.size() == 1 ? entries.front().name : kMainFunction;
    const v_def* function = findScriptFunction(image_.names, name);
    if (!function)
        return ProgramStatus::NoFunction;
    if ((arguments ? arguments->getCount() : 0) < std::ssize(function->parameters) + function->requiredVarArgs)
        return ProgramStatus::TooFewArguments;
    if (initialisation_ != ProgramStatus::Ok)
        return initialisation_;
    return executeCall(*function, result, arguments);
}

ProgramStatus QOL_Program::executeCall(const v_def& function, DField* result, VarList* arguments)
{
    QolValue answer = 1;
    if (runHook(kStartHook, answer) != ProgramStatus::Ok || answer.asInt() == 0) {
        runHook(kStopHook, answer);
        return ProgramStatus::StartRefused;
    }

    std::vector<QolValue> values = valuesOf(arguments, function);
    QolValue returned;
    if (const auto status = interpreter_.call(function, values, returned); status != ProgramStatus::Ok)
        return status;
    if (arguments)
        writeBack(values, function, *arguments);
    if (result && function.type != qol::kVoid)
        returned.storeInto(*result);
    return runHook(kStopHook, answer);
}

/// A hook that is missing or has no result leaves the answer as it is.
ProgramStatus QOL_Program::runHook(std::string_view name, QolValue& answer)
{
    const v_def* hook = findScriptFunction(image_.names, name);
    return hook ? interpreter_.call(*hook, {}, answer) : ProgramStatus::Ok;
}

void QOL_Program::runHookGroup(std::string_view prefix)
{
    if (initialisation_ != ProgramStatus::Ok)
        return;
    for (QolValue ignored; const v_def& entry : image_.names.entries()) {
        if (entry.name.starts_with(prefix) && hasBody(entry))
            interpreter_.call(entry, {}, ignored);
    }
}

const v_def* findScriptFunction(VarTable& names, std::string_view name)
{
    const v_def* entry = names.find(name);
    return entry && hasBody(*entry) ? entry : nullptr;
}

std::string_view statusText(ProgramStatus status)
{
    switch (status) {
        using enum ProgramStatus;
    case Ok:
        return "OK";
    case NoStack:
        return "Ошибка создания объекта"_dos;
    case NoCode:
        return "Не задана программа"_dos;
    case NoNames:
        return "Нет списка функций"_dos;
    case NoFunction:
        return "Нет стартовой функции"_dos;
    case UnknownCode:
        return "Неизвестная команда"_dos;
    case TooFewArguments:
        return "Не хватает параметров для вызова"_dos;
    case CallFailed:
        return "Сбой при вызове функции"_dos;
    case StartRefused:
        return "Ошибка при выполнении qol_start"_dos;
    case SystemFault:
        return runErrorText(RunError::SystemFault);
    case StackOverflow:
        return runErrorText(RunError::StackOverflow);
    case TypeMismatch:
        return runErrorText(RunError::TypeMismatch);
    case NoMemory:
        return runErrorText(RunError::NoMemory);
    }
    return "Неизвестная ошибка"_dos;
}

}  // namespace core
