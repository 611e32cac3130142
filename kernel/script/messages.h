#pragma once

#include "kernel/script/script_engine.h"

namespace core {

/// The messages of the compiler and the loader.
enum class QolMessage {
    NoMemory = 1,
    CannotOpen = 2,
    CannotCreate = 3,
    MissingSymbol = 4,
    MissingKeyword = 5,
    Syntax = 6,
    UnknownName = 7,
    TypeMismatch = 8,
    Misuse = 9,
    UnexpectedEnd = 10,
    BadCharacter = 11,
    UnknownType = 14,
    BadExpression = 16,
    BadConstant = 17,
    Redefinition = 18,
    BadAssignment = 19,
    ValueInVoidFunction = 20,
    MissingResult = 21,
    NotALabel = 22,
    NotAValue = 23,
    NotAFunction = 24,
    OtherHeading = 25,
    ArgumentCount = 26,
    SecondBody = 27,
    ConstantTooLarge = 28,
    UnknownStatement = 29,
    FunctionNotFound = 30,
    LabelNotFound = 31,
    OwnWithoutParameter = 32,
    UnknownOwnFunction = 33,
    NoReference = 34,
    ReferenceMismatch = 35,
    ConstantWithoutValue = 36,
    UnknownDirective = 37,
    LibraryNotLoaded = 39,
    BadProgramFile = 40,
    UnknownEvent = 41,
    BadEventMap = 42,
};

// Each sends the message, filled with as many of the texts as it takes, to the message function.

void reportError(QolMessage message, std::string_view text = {});

/// The position becomes _programErrorInfo().
void reportErrorAt(SourcePosition position, QolMessage message, std::string_view first = {},
                   std::string_view second = {});

void clearErrorInfo();

/// Writes cp866 text to the standard output, in the terminal's encoding.
void printToConsole(std::string_view text);

}  // namespace core
