/*
 * Gives library functions access to the arguments, result and variables of the running call, and
 * records run-time errors. Argument numbers and stack addresses are first resolved to an element
 * index, references included, and kNoElement stands for a failed lookup throughout.
 */
#include "kernel/script/runtime/program_stack.h"

#include "kernel/script/messages.h"
#include "kernel/script/runtime/stack_access.h"
#include "platform/os/format_text.h"

namespace core {

std::string_view runErrorText(RunError error)
{
    switch (error) {
    case RunError::UnknownCode:
        return "Неизвестный код команды"_dos;
    case RunError::StackOverflow:
        return "Переполнение стека"_dos;
    case RunError::TypeMismatch:
        return "Ошибка динамического приведения типов"_dos;
    case RunError::NoMemory:
        return "Не хватает памяти"_dos;
    case RunError::SystemFault:
        break;
    }
    // Serves SystemFault and also a value outside the enumeration.
    return "Системный сбой"_dos;
}

QolValue ProgramStack::getParam(int index) const
{
    const int element = getParamAddr(index);
    return element == kNoElement ? QolValue() : elements_[element];
}

bool ProgramStack::setParam(int index, const QolValue& value)
{
    // A failed lookup needs no test here, since store() returns false for kNoElement.
    return store(getParamAddr(index), value);
}

int ProgramStack::getParamAddr(int index) const
{
    // The result slot lies just below the first argument: with an argument base of 10, index -1 is
    // element 9 and index 2 is element 12.
    if (index < kResultSlot || index >= frame_.parameterCount)
        return kNoElement;
    return follow(indexOf({static_cast<std::int16_t>(index), stackAddr::kArgs}));
}

bool ProgramStack::setParamAddr(stackAddr address, const QolValue& value)
{
    return store(indexOf(address), value);
}

std::optional<QolValue> ProgramStack::getAddrValue(stackAddr address) const
{
    const int element = follow(indexOf(address));
    return element == kNoElement ? std::nullopt : std::optional(elements_[element]);
}

void ProgramStack::execBreak(RunError error)
{
    // Only the first error is kept and printed. The call returns normally, so the code that raised
    // it must stop by itself.
    if (error_)
        return;
    error_ = error;
    printToConsole(formatText("\nQOL' run-time error: %s\n", runErrorText(error)));
}

}  // namespace core
