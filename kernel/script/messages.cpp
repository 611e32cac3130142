#include "kernel/script/messages.h"

#include "platform/os/format_text.h"

#include <cstdio>
#include <optional>

namespace core {
namespace {

struct Reporting {
    std::function<void(std::string_view)> onMessage;
    std::optional<SourcePosition> lastError;
};

Reporting& reporting()
{
    static Reporting state;
    return state;
}

void send(std::string_view text)
{
    if (const auto hook = reporting().onMessage)
        hook(text);
}

std::string textOf(QolMessage message, std::string_view first, std::string_view second)
{
    switch (message) {
        using enum QolMessage;
    case NoMemory:
        return "Не хватает памяти"_dos;
    case CannotOpen:
        return formatText("Невозможно открыть файл '%s'"_dos, first);
    case CannotCreate:
        return formatText("Невозможно создать файл '%s'"_dos, first);
    case MissingSymbol:
        return formatText("Пропущена '%s'"_dos, first);
    case MissingKeyword:
        return formatText("Пропущено ключевое слово '%s'"_dos, first);
    case Syntax:
        return "Синтаксическая ошибка"_dos;
    case UnknownName:
        return formatText("Неизвестное имя %s"_dos, first);
    case TypeMismatch:
        return "Несоответствие типов"_dos;
    case Misuse:
        return formatText("Неправильное использование '%s'"_dos, first);
    case UnexpectedEnd:
        return "Неожиданный конец файла"_dos;
    case BadCharacter:
        return "Ошибочный символ"_dos;
    case UnknownType:
        return formatText("Неизвестный тип '%s'"_dos, first);
    case BadExpression:
        return "Ошибка в выражении"_dos;
    case BadConstant:
        return "Неправильная константа"_dos;
    case Redefinition:
        return formatText("Повторное определение '%s'"_dos, first);
    case BadAssignment:
        return "Неверное присваивание"_dos;
    case ValueInVoidFunction:
        return "Функция не может возвращать значение"_dos;
    case MissingResult:
        return "Функция должна возвратить значение"_dos;
    case NotALabel:
        return formatText("'%s' не является именем метки"_dos, first);
    case NotAValue:
        return formatText("'%s' не является вычисляемым значением"_dos, first);
    case NotAFunction:
        return formatText("'%s' не является именем функции"_dos, first);
    case OtherHeading:
        return formatText("Ошибочное переопределение функции '%s'"_dos, first);
    case ArgumentCount:
        return "Неверное кол-во аргументов при вызове функции"_dos;
    case SecondBody:
        return formatText("Повторное описание функции '%s'"_dos, first);
    case ConstantTooLarge:
        return "Слишком большая константа"_dos;
    case UnknownStatement:
        return "Неизвестный оператор"_dos;
    case FunctionNotFound:
        return formatText("Не найдена функция '%s'"_dos, first);
    case LabelNotFound:
        return formatText("Не найдена метка '%s'"_dos, first);
    case OwnWithoutParameter:
        return "Собственная функция должна иметь параметр"_dos;
    case UnknownOwnFunction:
        return formatText("Неизвестная собственная функция '%s' для типа '%s'"_dos, first, second);
    case NoReference:
        return "Невозможно получить ссылку"_dos;
    case ReferenceMismatch:
        return "Несоответствие ссылочных типов"_dos;
    case ConstantWithoutValue:
        return "Отсутствует инициализация константы"_dos;
    case UnknownDirective:
        return "Неизвестная директива"_dos;
    case LibraryNotLoaded:
        return formatText("Ошибка при загрузке %s"_dos, first);
    case BadProgramFile:
    case BadEventMap:
        return formatText("Ошибка в структуре файла '%s'"_dos, first);
    case UnknownEvent:
        return formatText("Неизвестное событие '%s'"_dos, first);
    }
    return "Сбой компилятора"_dos;
}

}  // namespace

void reportError(QolMessage message, std::string_view text)
{
    send("\nОшибка: "_dos);
    send(textOf(message, text, {}));
}

void reportErrorAt(SourcePosition position, QolMessage message, std::string_view first, std::string_view second)
{
    reporting().lastError = position;
    send(formatText("\nФайл %s:"_dos, position.file));
    send(formatText("\nОшибка в строке %d, позиция %d: "_dos, position.line, position.column));
    send(textOf(message, first, second));
}

void clearErrorInfo()
{
    reporting().lastError.reset();
}

void printToConsole(std::string_view text)
{
    const std::string utf8 = platform::toUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

void _setProgramMessage(std::function<void(std::string_view)> hook)
{
    reporting().onMessage = std::move(hook);
}

const SourcePosition* _programErrorInfo()
{
    const auto& position = reporting().lastError;
    return position ? &*position : nullptr;
}

}  // namespace core
