#pragma once

// The two ways to ask for something: an event for the selected screen, and a command of a menu file.

#include "kernel/data/binding/export.h"

#include <optional>
#include <string>
#include <string_view>

namespace contracts {

/// The code of an event. Menu files name these by number, and may send any other number too.
enum class Command : int {
    None = 0,  ///< Handled: nothing is left to do.
    DocumentInfo = 100,
    Open = 101,  ///< A double click on a row.
    Help = 150,
    Print = 151,
    CopyToPreparation = 152,
    View = 153,
    Delete = 154,
    Sign = 155,
    MoveToArchive = 156,
    Decode = 157,
    ShowAnswer = 158,
    Filter = 159,
    Process = 160,
    Import = 161,
    Create = 163,
    Exit = 164,
    Export = 169,
    Journal = 170,
    Session = 171,
    Edit = 172,
    ShowOutgoing = 173,
    MoveToPreparation = 174,
    Accept = 322,
    AddArchive = 5000,
    RenameArchive = 5001,
    DeleteArchive = 5002,
    AddFilter = 7000,
    DeleteFilter = 7002,
};

/// A handler may change the code, to pass another command on or to mark this one handled.
struct ModuleEvent {
    Command code = Command::None;
    std::string text;  ///< Empty when the event carries none.
};

/// A record of a menu file.
struct MenuCommand {
    std::string caption;
    std::string file;      ///< A library ("@MAIN" is the shell), script, program or document.
    std::string function;  ///< "CMD", "QOL", "SYSTEM", "EXECUTE[:verb]" or the name of an export.
    std::string parameter;
    std::optional<std::string> userMenu;  ///< When given, it is kept for _getUserMenu.
};

/// An export that a menu file can name. The caption comes without "~" and "&".
///
///     EXPORTED void _BANK(std::string_view caption, std::string_view parameter) { ... }
///     CHECK_EXPORT(contracts::MenuCommandExport{"_BANK"}, _BANK);
using MenuCommandFunction = void(std::string_view caption, std::string_view parameter);
using MenuCommandExport = core::Export<MenuCommandFunction>;

}  // namespace contracts
