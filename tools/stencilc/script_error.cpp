/*
 * Builds the text shown for a fault out of its kind, its argument and its line. The kind selects a
 * Russian pattern, the argument fills the pattern's %s if it has one, and the line number is put
 * after the result. All of it stays in the DOS encoding, so a caller that prints it has to convert
 * it first.
 */
#include "tools/stencilc/script_error.h"

#include "platform/os/encoding.h"
#include "platform/os/format_text.h"

#include <map>

namespace stencilc {

std::string ScriptError::message() const
{
    // Built at the first call and kept for later ones. The map holds views and owns no text, so
    // the literals must live as long as it does. Every Fault that can be raised needs an entry,
    // because at() throws std::out_of_range for a missing one.
    static const std::map<Fault, std::string_view> texts = {
        {Fault::NoMemory, "Не хватает памяти"_dos},
        {Fault::CannotOpen, "Невозможно открыть %s"_dos},
        {Fault::CannotWrite, "Невозможно писать в %s"_dos},
        {Fault::NumberTooBig, "Очень большое число"_dos},
        {Fault::BadName, "Неправильное имя"_dos},
        {Fault::NameTooLong, "Очень длинное имя"_dos},
        {Fault::NameTaken, "Имя %s уже использовано"_dos},
        {Fault::UnknownName, "Неизвестное имя %s"_dos},
        {Fault::TooManySymbols, "Слишком много переменных"_dos},
        {Fault::Expected, "Ожидалось встретить %s"_dos},
        {Fault::KeyRepeated, "%s поля уже был определен"_dos},
        {Fault::BadFieldSize, "Неправильный размер поля"_dos},
        {Fault::SizeNeeded, "Необходимо задать размер поля"_dos},
        {Fault::NoPageWidth, "Не задана ширина листа. Невозможно использовать /w"_dos},
        {Fault::BadKey, "Неправильный ключ в поле"_dos},
        {Fault::SizeRepeated, "Размер документа уже задан"_dos},
        {Fault::Syntax, "Синтаксическая ошибка"_dos},
        {Fault::NoClosingBracket, "Пропущена )"_dos},
        {Fault::NoSemicolon, "Незавершенное выражение"_dos},
        {Fault::NoEnd, "Отсутствует #end"_dos},
        {Fault::UnknownCommand, "Неверная команда %s"_dos},
        {Fault::MisusedCommand, "Неверное использование команды #%s"_dos},
        {Fault::Misused, "Неверное использование %s"_dos},
        {Fault::ArgumentCount, "Неверное число аргументов в вызове формата"_dos},
        {Fault::MisusedNext, "Неверное использование #next"_dos},
        {Fault::NextWithoutPages, "Не задано кол-во строк на листе. Невозможно использовать #next"_dos},
        {Fault::BadPageSize, "Плохой размер листа"_dos},
        {Fault::ModeRepeated, "Режим %s уже был установлен"_dos},
        {Fault::TooManyArguments, "Слишком много параметров"_dos},
        {Fault::BadConstant, "Неправильная константа"_dos},
        {Fault::PartRepeated, "Невозможно переопределить таблицу"_dos},
        {Fault::PageLineRepeated, "Формат для нумерации страниц уже был задан"_dos},
        {Fault::PagingWithoutPages, "Не задано кол-во строк на листе. Невозможно использовать команду paging"_dos},
        {Fault::FirstWithoutPaging, "Режим нумерации страниц уже был задан"_dos},
        {Fault::NestedField, "Параметр поля или формата не должен содержать полей"_dos},
        {Fault::NoSuchPart, "Использование ссылки на несуществующий раздел"_dos},
        {Fault::TextInInheritedPart, "Раздел не должен содержать текста, т.к. наследуется"_dos},
    };
    return formatText("%s в строке %d"_dos, formatText(texts.at(fault), argument), line);
}

}  // namespace stencilc
