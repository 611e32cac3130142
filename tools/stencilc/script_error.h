#pragma once

#include <string>

namespace stencilc {

/// The numbers that are left out belong to messages that nothing raises.
enum class Fault {
    NoMemory = 0,
    CannotOpen = 1,
    CannotWrite = 3,
    NumberTooBig = 4,
    BadName = 5,
    NameTooLong = 6,
    NameTaken = 7,
    UnknownName = 8,
    TooManySymbols = 9,
    Expected = 10,
    KeyRepeated = 11,
    BadFieldSize = 12,
    SizeNeeded = 13,
    NoPageWidth = 14,
    BadKey = 15,
    SizeRepeated = 16,
    Syntax = 17,
    NoClosingBracket = 18,
    NoSemicolon = 19,
    NoEnd = 20,
    UnknownCommand = 21,
    MisusedCommand = 22,
    Misused = 23,
    ArgumentCount = 24,
    MisusedNext = 25,
    NextWithoutPages = 26,
    BadPageSize = 27,
    ModeRepeated = 28,
    TooManyArguments = 29,
    BadConstant = 30,
    PartRepeated = 32,
    PageLineRepeated = 33,
    PagingWithoutPages = 34,
    FirstWithoutPaging = 35,
    NestedField = 38,
    NoSuchPart = 39,
    TextInInheritedPart = 40,
};

/// The first fault ends the compilation of a script.
struct ScriptError {
    Fault fault{};
    std::string argument;
    int line = 0;

    /// With the line number, in cp866.
    [[nodiscard]] std::string message() const;
};

}  // namespace stencilc
