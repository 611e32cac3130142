/*
 * Feeds received characters one by one through a three-state machine that separates escape
 * sequences from text. What swallow accepts belongs to a sequence and may end in execute; what it
 * refuses goes to output, which draws it or obeys it as a control character. Both paths move the
 * cursor through moveTo, which keeps cursor_ and the screen's own cursor equal. State, attribute
 * and cursor outlive a call of print, so a sequence may go on in the next one.
 */
#include "comm/linkdesk/terminal/ansi_interpreter.h"

#include <algorithm>

namespace linkdesk {
namespace {

constexpr char kEscape = '\033';
constexpr std::string_view kCommands = "ABCDHJKsumf";
constexpr char kPrivateCommand = 'd';

constexpr std::size_t kLongestParameterText = 16;
constexpr int kMostParameters = 4;
constexpr int kLargestParameter = 9999;
constexpr std::size_t kMostSavedPositions = 10;
constexpr int kTabWidth = 8;

constexpr std::uint8_t kForegroundHue = 0x07;
constexpr std::uint8_t kBrightForeground = 0x08;
constexpr std::uint8_t kBackgroundHue = 0x70;
constexpr std::uint8_t kBrightBackground = 0x80;
constexpr int kBackgroundShift = 4;

enum Rendition { Plain = 0, Bold = 1, Blink = 5, Reverse = 7, Concealed = 8, Foreground = 30, Background = 40 };

/// Black, red, green, yellow, blue, magenta, cyan, white.
constexpr std::array<std::uint8_t, 8> kHues{0, 4, 2, 6, 1, 5, 3, 7};

// Empty text gives no parameters, but a separator opens another one that starts at 0: "5;" gives 5
// and 0. Commands tell an absent parameter from a zero by the size.
std::vector<int> parseParameters(std::string_view text)
{
    std::vector<int> parameters(text.empty() ? 0 : 1);
    // The cap is applied at each digit, so no intermediate value exceeds 99999 and a long number
    // cannot overflow. The caller lets only digits and semicolons into the text.
    for (const char character : text) {
        if (character == ';')
            parameters.push_back(0);
        else
            parameters.back() = std::min(parameters.back() * 10 + (character - '0'), kLargestParameter);
    }
    return parameters;
}

}  // namespace

void AnsiInterpreter::print(std::string_view text)
{
    // The lock holds back the refresh, so a whole text repaints at most once.
    screen_.emu_Lock();
    for (const char character : text) {
        if (!swallow(character))
            output(character);
    }
    screen_.emu_Unlock();
}

void AnsiInterpreter::reset()
{
    saved_.clear();
    moveTo({});
}

bool AnsiInterpreter::swallow(char character)
{
    if (state_ == State::InSequence)
        return continueSequence(character);
    if (character != (state_ == State::Text ? kEscape : '['))
        return false;
    state_ = state_ == State::Text ? State::AfterEscape : State::InSequence;
    parameterText_.clear();
    isPrivate_ = false;
    return true;
}

bool AnsiInterpreter::continueSequence(char character)
{
    if (character == '=' && !isPrivate_ && parameterText_.empty()) {
        isPrivate_ = true;
        return true;
    }
    if (character == ';' || (character >= '0' && character <= '9')) {
        parameterText_ += character;
        // The size already includes this character. A seventeenth character or a fourth separator
        // falls through, ends the sequence and, being no command, is printed as text; the
        // parameters gathered so far are dropped.
        if (parameterText_.size() <= kLongestParameterText && std::ranges::count(parameterText_, ';') < kMostParameters)
            return true;
    }

    state_ = State::Text;
    // A private sequence has no effect: its closing command is swallowed, and any other character
    // ends it and is printed.
    if (isPrivate_)
        return character == kPrivateCommand;
    if (kCommands.find(character) == std::string_view::npos)
        return false;
    execute(character, parseParameters(parameterText_));
    return true;
}

void AnsiInterpreter::execute(char command, std::span<const int> parameters)
{
    constexpr int kWholeScreen = 2;
    switch (command) {
    case 'A':
        return step(parameters, 0, -1);
    case 'B':
        return step(parameters, 0, 1);
    case 'C':
        return step(parameters, 1, 0);
    case 'D':
        return step(parameters, -1, 0);
    case 'H':
    case 'f':
        // The sequence gives the row first and counts from 1, so "5;10" goes to column 9, row 4. A
        // zero becomes -1, which moveTo raises to 0.
        if (parameters.size() == 2)
            moveTo({.column = parameters[1] - 1, .row = parameters[0] - 1});
        return;
    case 'J':
        if (parameters.size() == 1 && parameters[0] == kWholeScreen) {
            screen_.emu_ClearScreen();
            moveTo({});
        }
        return;
    case 'K':
        // The screen clears from its own cursor column, which is right only because moveTo has
        // passed on every move.
        if (parameters.empty())
            screen_.emu_DelLine(cursor_.row);
        return;
    case 'm':
        for (const int code : parameters)
            setRendition(code);
        return;
    case 's':
        if (parameters.empty() && saved_.size() < kMostSavedPositions)
            saved_.push_back(cursor_);
        return;
    case 'u':
        if (parameters.empty() && !saved_.empty()) {
            moveTo(saved_.back());
            saved_.pop_back();
        }
        return;
    }
}

void AnsiInterpreter::step(std::span<const int> parameters, int right, int down)
{
    if (parameters.size() > 1)
        return;
    // A missing count and a zero both mean one step. Overshooting is harmless, as moveTo stops at
    // the edge.
    const int count = parameters.empty() ? 1 : std::max(parameters[0], 1);
    moveTo({cursor_.column + right * count, cursor_.row + down * count});
}

void AnsiInterpreter::setRendition(int code)
{
    // Replaces only the bits under the mask. Reverse thus keeps both bright bits: 0x0F becomes
    // 0x78. Colour 31 takes the second hue, 4, as foreground, and 41 puts it in the high half as
    // 0x40.
    const auto change = [this](int mask, int bits) { attribute_ = (attribute_ & ~mask) | bits; };
    if (code == Plain)
        attribute_ = kPlainAttribute;
    else if (code == Bold)
        attribute_ |= kBrightForeground;
    else if (code == Blink)
        attribute_ |= kBrightBackground;
    else if (code == Reverse)
        change(kForegroundHue | kBackgroundHue, kBackgroundHue);
    else if (code == Concealed)
        change(kForegroundHue, (attribute_ & kBackgroundHue) >> kBackgroundShift);
    else if (code >= Foreground && code < Foreground + std::ssize(kHues))
        change(kForegroundHue, kHues[code - Foreground]);
    else if (code >= Background && code < Background + std::ssize(kHues))
        change(kBackgroundHue, kHues[code - Background] << kBackgroundShift);
}

void AnsiInterpreter::output(char character)
{
    switch (character) {
    case '\b':
        return moveTo({cursor_.column - 1, cursor_.row});
    case '\t':
        // A tab writes blanks in the current colours over what was there. The count is fixed
        // before the first blank moves the cursor.
        for (int blanks = kTabWidth - (cursor_.column + 1) % kTabWidth; blanks > 0; --blanks)
            put(' ');
        return;
    case '\n':
        return newLine();
    case '\r':
        return moveTo({0, cursor_.row});
    default:
        return put(platform::WINCODE(character));
    }
}

void AnsiInterpreter::put(char windowsCharacter)
{
    screen_.emu_PutChar(cursor_.column, cursor_.row, attribute_ >> kBackgroundShift,
                        attribute_ & (kForegroundHue | kBrightForeground), windowsCharacter);
    // The wrap comes right after the last column is filled, so a character in the bottom right
    // corner scrolls the screen at once.
    if (cursor_.column + 1 < TerminalScreen::kColumns)
        moveTo({cursor_.column + 1, cursor_.row});
    else
        newLine();
}

void AnsiInterpreter::newLine()
{
    if (cursor_.row + 1 == TerminalScreen::kRows)
        screen_.emu_ScrollScreen();
    // After a scroll the row asked for is one too far, and moveTo brings it back to the last.
    moveTo({0, cursor_.row + 1});
}

void AnsiInterpreter::moveTo(Cursor place)
{
    cursor_ = {std::clamp(place.column, 0, TerminalScreen::kColumns - 1),
               std::clamp(place.row, 0, TerminalScreen::kRows - 1)};
    screen_.emu_SetCurPos(cursor_.column, cursor_.row);
}

}  // namespace linkdesk
