#pragma once

// Loads, runs and compiles QOL programs, on one thread. docs/formats/qol.md teaches the language.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace core {

class DField;
class QOL_Program;
class VarList;

enum class ProgramStatus : std::int16_t {
    Ok = 0,
    NoStack = 1,
    NoCode = 2,
    NoNames = 3,
    NoFunction = 4,
    UnknownCode = 5,
    TooFewArguments = 6,
    CallFailed = 7,
    StartRefused = 8,

    // Run-time errors.
    SystemFault = 9,
    StackOverflow = 10,
    TypeMismatch = 11,
    NoMemory = 12,
};

/// Runs the program's `final` functions and frees it. A program that is running goes when its run ends.
void _closeProgram(QOL_Program* program);

struct ProgramCloser {
    void operator()(QOL_Program* program) const { _closeProgram(program); }
};
using ProgramHandle = std::unique_ptr<QOL_Program, ProgramCloser>;

/// Reads a compiled program, binds its libraries, sets up its globals and runs its `initial` functions.
/// Null on failure, which the message function hears of.
[[nodiscard]] ProgramHandle _loadProgram(std::string_view path);

/// Calls a function between the program's qol_start and qol_stop; an empty name stands for its only function, or
/// "main". Arguments passed by reference are written back into the list. Any of the pointers may be null.
/// A library function may call it again, for the same program too.
bool _runProgram(QOL_Program* program, std::string_view function, DField* result = nullptr,
                 VarList* arguments = nullptr);

/// How the last run ended, and that in words. For a null program: Ok, and no text.
[[nodiscard]] ProgramStatus _programStatus(const QOL_Program* program);
[[nodiscard]] std::string _getRunError(const QOL_Program* program);

/// Hears the messages of the loader and the compiler, each in several pieces. Null drops them.
void _setProgramMessage(std::function<void(std::string_view text)> hook);

/// The compiler's progress: each unit that it opens and each line that it reaches.
void _setOpenMsgFunc(std::function<void(std::string_view fileName)> hook);
void _setLineMsgFunc(std::function<void(std::int16_t line)> hook);

enum class SourceEncoding { Dos, Utf8 };

/// Compiles a source and starts the program as _loadProgram does. The path file, if any, lists the folders to search.
[[nodiscard]] ProgramHandle _buildProgram(std::string_view source, std::string_view pathFile = {},
                                          SourceEncoding encoding = SourceEncoding::Dos);

struct SourcePosition {
    std::string file;
    int line = 0;
    int column = 0;
};

/// Where the last compilation failed; null when it met no error with a position.
[[nodiscard]] const SourcePosition* _programErrorInfo();

/// Replaces the file as a whole.
[[nodiscard]] bool _saveProgram(const QOL_Program* program, std::string_view path);

/// Prints a compiled program's byte code on the standard output. False when it cannot be read or has no "main".
bool _showProgram(std::string_view path);

}  // namespace core
