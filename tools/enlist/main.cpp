// Makes a new user of the system from the folder of an existing one: ENLIST <new user> [<template user>].

#include "platform/os/encoding.h"
#include "platform/os/format_text.h"
#include "tools/enlist/user_folder.h"

#include <iostream>
#include <string>

namespace {

using enlist::Outcome;

constexpr std::string_view kDefaultTemplate = "DEFAULT";

void say(std::string_view utf8)
{
    std::cout << utf8 << std::flush;
}

}  // namespace

int main(int argc, char** argv)
{
    // Each _dos literal is converted to UTF-8 before it is shown. This line comes before the
    // checks, so refused runs print it too.
    say(platform::toUtf8("\nЗаведение нового пользователя в системе Финдеск\n"_dos));
    if (argc != 2 && argc != 3) {
        say(platform::toUtf8("\n Вызов: ENLIST <Новый_Пользователь> [<Пользователь_Шаблон>]\n\n"_dos));
        return static_cast<int>(Outcome::Refused);
    }
    // Both names are checked before addUser runs, so a bad template name is refused while nothing
    // has been written yet.
    for (int i = 1; i < argc; ++i) {
        if (!enlist::isUserName(argv[i])) {
            say(formatText(platform::toUtf8("\nНедопустимое имя пользователя '%s'\n\n"_dos), argv[i]));
            return static_cast<int>(Outcome::Refused);
        }
    }
    // argc counts the program name too, so 3 means that a template was typed.
    const std::string_view templateUser = argc == 3 ? std::string_view(argv[2]) : kDefaultTemplate;
    return static_cast<int>(enlist::addUser(argv[1], templateUser, say));
}
