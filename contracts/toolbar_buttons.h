#pragma once

// The toolbar buttons that the document screens share, so that each of them shows and answers them alike.

#include "contracts/screen_module.h"

namespace contracts {

/// A toolbar button as a screen module adds it with _AddButton.
struct ToolbarButton {
    std::string_view caption;  ///< "text|hint", in cp866
    Command command;
    std::string_view picture;
    HotKey key = kNoHotKey;
    HotKey secondKey = kNoHotKey;  ///< one more key for the command, without a button of its own
};

namespace button {

inline constexpr ToolbarButton kDelete{"Удалить|Удалить документы (DELETE или Alt-D)"_dos, Command::Delete, "delete",
                                       kDeleteKey, 'D'};
inline constexpr ToolbarButton kFilter{"Фильтр|Фильтр (Alt-F)"_dos, Command::Filter, "filter", 'F'};
inline constexpr ToolbarButton kPrint{"Печать|Печать документов (F9)"_dos, Command::Print, "print", kF9Key};
inline constexpr ToolbarButton kExit{"Выход|Выход из программы (ESC или Alt-Q)"_dos, Command::Exit, "exit", 'Q'};

}  // namespace button
}  // namespace contracts
