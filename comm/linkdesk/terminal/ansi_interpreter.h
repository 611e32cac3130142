#pragma once

#include "comm/linkdesk/terminal/terminal_screen.h"

#include <span>
#include <vector>

namespace linkdesk {

/// Turns cp866 text with escape sequences (docs/formats/transport.md) into changes of a screen.
/// A sequence may be split between calls, and a malformed one is never an error.
class AnsiInterpreter {
public:
    explicit AnsiInterpreter(TerminalScreen& screen) : screen_(screen) {}

    void print(std::string_view text);

    /// Homes the cursor and forgets the saved positions. The attribute and an unfinished sequence stay.
    void reset();

private:
    enum class State { Text, AfterEscape, InSequence };

    struct Cursor {
        int column = 0;
        int row = 0;
    };

    static constexpr std::uint8_t kPlainAttribute = 7;

    /// False when the character is no part of a sequence.
    bool swallow(char character);
    bool continueSequence(char character);
    void execute(char command, std::span<const int> parameters);
    void step(std::span<const int> parameters, int right, int down);
    void setRendition(int code);

    void output(char character);
    void put(char windowsCharacter);
    void newLine();
    void moveTo(Cursor place);

    TerminalScreen& screen_;
    State state_ = State::Text;
    bool isPrivate_ = false;
    std::string parameterText_;
    std::uint8_t attribute_ = kPlainAttribute;  // the foreground in the low four bits, the background in the high
    Cursor cursor_;
    std::vector<Cursor> saved_;
};

}  // namespace linkdesk
