/*
 * Turns files or source text into running programs and back again. Loading parses the file into an
 * image, binds its libraries and only then hands the image to a QOL_Program, which owns it from
 * there; building takes the image from the translator instead. Closing and running work together:
 * a program closed in the middle of its run is only marked, and _runProgram frees it once the call
 * has come back.
 */
#include "kernel/script/script_engine.h"

#include "kernel/script/compiler/translator.h"
#include "kernel/script/messages.h"
#include "kernel/script/runtime/listing.h"
#include "kernel/script/runtime/program.h"
#include "platform/os/file_system.h"

namespace core {
namespace {

std::optional<ProgramImage> readProgram(std::string_view path)
{
    const auto bytes = platform::readFile(path);
    if (!bytes) {
        reportError(QolMessage::CannotOpen, path);
        return std::nullopt;
    }
    return parseProgramFile(*bytes, path);
}

// Stops at the first library that fails, so one message names it and the caller drops the
// half-bound image.
bool bindLibraries(ProgramImage& image)
{
    for (const NameEntry& library : image.libraries) {
        if (library.kind == NameEntry::kLibrary && !bindLibrary(library.name, image.names)) {
            reportError(QolMessage::LibraryNotLoaded, library.name);
            return false;
        }
    }
    return true;
}

}  // namespace

ProgramHandle _loadProgram(std::string_view path)
{
    auto image = readProgram(path);
    if (!image || !bindLibraries(*image))
        return nullptr;
    return ProgramHandle(new QOL_Program(std::move(*image)));
}

ProgramHandle _buildProgram(std::string_view source, std::string_view pathFile, SourceEncoding encoding)
{
    auto image = Translator::compile(source, pathFile, encoding);
    return ProgramHandle(image ? new QOL_Program(std::move(*image)) : nullptr);
}

bool _saveProgram(const QOL_Program* program, std::string_view path)
{
    if (!program)
        return false;
    if (platform::writeFile(path, programFileOf(program->image())))
        return true;
    reportError(QolMessage::CannotCreate, path);
    return false;
}

bool _runProgram(QOL_Program* program, std::string_view function, DField* result, VarList* arguments)
{
    if (!program)
        return false;
    // The outcome is kept in a local because the program may be gone before the return. When a
    // library function closed it during the run, _closeProgram deletes it here, or marks it again
    // if isRunning still holds.
    const bool succeeded = program->runFunction(function, result, arguments);
    if (program->isAbandoned())
        _closeProgram(program);
    return succeeded;
}

void _closeProgram(QOL_Program* program)
{
    if (program && program->isRunning())
        program->abandon();
    else
        delete program;
}

ProgramStatus _programStatus(const QOL_Program* program)
{
    return program ? program->status() : ProgramStatus::Ok;
}

std::string _getRunError(const QOL_Program* program)
{
    return program ? std::string(statusText(program->status())) : std::string();
}

void _setOpenMsgFunc(std::function<void(std::string_view)> hook)
{
    setOpenLexFunc(std::move(hook));
}

void _setLineMsgFunc(std::function<void(std::int16_t)> hook)
{
    setLineLexFunc(std::move(hook));
}

// Leaves the libraries unbound, so a listing does not depend on them. The initialisation code is
// printed even when the result is false for want of an entry function.
bool _showProgram(std::string_view path)
{
    auto image = readProgram(path);
    if (!image)
        return false;
    printToConsole(listInitialisation(*image));
    const v_def* entry = findScriptFunction(image->names, kMainFunction);
    if (entry)
        printToConsole(listFunctions(*image, *entry));
    return entry != nullptr;
}

}  // namespace core
