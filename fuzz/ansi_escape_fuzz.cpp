/*
 * Prints the input on two terminal screens, once whole and once character by character, and aborts
 * if a cell differs between them or has a colour above 15.
 */
#include "comm/linkdesk/terminal/ansi_interpreter.h"

#include <cstdlib>

using linkdesk::TerminalScreen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TerminalScreen whole;
    linkdesk::AnsiInterpreter(whole).print(text);

    // However the line splits a text, the screen ends up the same.
    TerminalScreen piecemeal;
    // One interpreter serves all the characters, since an escape sequence cut between two calls
    // must be carried over in its state.
    linkdesk::AnsiInterpreter interpreter(piecemeal);
    for (const char& character : text)
        interpreter.print({&character, 1});

    for (int row = 0; row < TerminalScreen::kRows; ++row) {
        for (int column = 0; column < TerminalScreen::kColumns; ++column) {
            const linkdesk::TerminalCell& cell = whole.cell(column, row);
            if (cell != piecemeal.cell(column, row) || cell.foreground > 15 || cell.background > 15)
                std::abort();
        }
    }
    return 0;
}
