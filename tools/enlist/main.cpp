// Makes a new user of the system from the folder of an existing one: ENLIST <new user> [<template user>].

#include "platform/os/encoding.h"
#include "platform/os/format_text.h"
#include "platform/os/path_resolver.h"
#include "tools/enlist/user_folder.h"

#include <iostream>
#include <string>

namespace {

using enlist::Outcome;

constexpr std::string_view kDefaultTemplate = "DEFAULT";

void say(std::string_view text)
{
    std::cout << platform::toUtf8(text) << std::flush;
}

}  // namespace

int main(int argc, char** argv)
{
    say("\nЗаведение нового пользователя в системе Финдеск\n"_dos);
    if (argc != 2 && argc != 3) {
        say("\n Вызов: ENLIST <Новый_Пользователь> [<Пользователь_Шаблон>]\n\n"_dos);
        return static_cast<int>(Outcome::Refused);
    }
    for (int i = 1; i < argc; ++i) {
        if (!enlist::isUserName(argv[i])) {
            say(formatText("\nНедопустимое имя пользователя '%s'\n\n"_dos, platform::dosFromUtf8(argv[i])));
            return static_cast<int>(Outcome::Refused);
        }
    }
    const std::string newUser = platform::storedPath(argv[1]);
    const std::string templateUser = argc == 3 ? platform::storedPath(argv[2]) : std::string(kDefaultTemplate);
    return static_cast<int>(enlist::addUser(newUser, templateUser, say));
}
