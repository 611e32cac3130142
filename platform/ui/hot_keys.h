#pragma once

// Forms, menu files and screen modules name keys by their Windows codes. A code stands for the key itself, not for
// the character that it types, so Ctrl+S is the same under the Russian layout.

#include <QKeySequence>
#include <cstdint>
#include <functional>

class QKeyEvent;
class QWidget;

namespace ui {

/// A key code plus any of kShift, kCtrl and kAlt. Letters and digits are their upper-case ASCII codes.
using HotKey = std::uint16_t;

inline constexpr HotKey kShift = 0x2000;
inline constexpr HotKey kCtrl = 0x4000;
inline constexpr HotKey kAlt = 0x8000;

namespace key {

inline constexpr HotKey kBackspace = 8, kTab = 9, kEnter = 13, kEscape = 27, kSpace = 32;
inline constexpr HotKey kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36;
inline constexpr HotKey kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kInsert = 45, kDelete = 46;
inline constexpr HotKey kPad0 = 96, kPadMultiply = 106, kPadAdd = 107, kPadSubtract = 109, kPadDecimal = 110;
inline constexpr HotKey kPadDivide = 111, kSlash = 191;

/// F1 to F24.
constexpr HotKey f(int number)
{
    return static_cast<HotKey>(111 + number);
}

}  // namespace key

/// The pressed key without its modifiers; 0 for a key that has no code.
[[nodiscard]] HotKey keyCodeOf(const QKeyEvent& event);

/// The pressed key with its modifiers; 0 for a key that has no code.
[[nodiscard]] HotKey hotKeyOf(const QKeyEvent& event);

/// For showing in menus and hints.
[[nodiscard]] QKeySequence toKeySequence(HotKey hotKey);

/// Gives what a key does now, or an empty function. It may be asked several times for one press.
using HotKeyLookup = std::function<std::function<void()>(HotKey)>;

/// While `scope` lives, keys pressed in it or in its children (other windows excepted) are looked up before the
/// focused control, menu mnemonics and Qt's shortcuts see them.
void handleHotKeys(QWidget& scope, HotKeyLookup lookup);

/// handleHotKeys for one key.
void addHotKey(QWidget& scope, HotKey hotKey, std::function<void()> action);

}  // namespace ui
