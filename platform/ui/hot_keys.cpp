/*
 * Translates Qt key events into key codes and back, and runs the actions bound to them. Forward,
 * keyCodeOf tries the keypad, letters and digits, function keys and named keys, and then the
 * typing keys by position; hotKeyOf adds the modifiers. Backward, toKeySequence searches the same
 * tables. HotKeyFilter sits on the application, passes each code to its lookup and runs what that
 * returns.
 */
#include "platform/ui/hot_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <span>

namespace ui {
namespace {

constexpr HotKey kModifiers = kShift | kCtrl | kAlt;

struct NamedKey {
    int qt;
    HotKey code;
};

// Order matters for the way back, which takes the first match: kTab becomes Tab, not Backtab, and
// kEnter becomes Return.
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Backspace, key::kBackspace},
    {Qt::Key_Tab, key::kTab},
    {Qt::Key_Backtab, key::kTab},
    {Qt::Key_Return, key::kEnter},
    {Qt::Key_Enter, key::kEnter},
    {Qt::Key_Escape, key::kEscape},
    {Qt::Key_Space, key::kSpace},
    {Qt::Key_PageUp, key::kPageUp},
    {Qt::Key_PageDown, key::kPageDown},
    {Qt::Key_End, key::kEnd},
    {Qt::Key_Home, key::kHome},
    {Qt::Key_Left, key::kLeft},
    {Qt::Key_Up, key::kUp},
    {Qt::Key_Right, key::kRight},
    {Qt::Key_Down, key::kDown},
    {Qt::Key_Insert, key::kInsert},
    {Qt::Key_Delete, key::kDelete},
};

// Consulted for a press only when it carries the keypad modifier, since the main keys type the
// same characters. The decimal key may report a period or a comma.
constexpr NamedKey kPadKeys[] = {
    {Qt::Key_Asterisk, key::kPadMultiply}, {Qt::Key_Plus, key::kPadAdd},      {Qt::Key_Minus, key::kPadSubtract},
    {Qt::Key_Period, key::kPadDecimal},    {Qt::Key_Comma, key::kPadDecimal}, {Qt::Key_Slash, key::kPadDivide},
};

/// One row of the typing keys: the scan code of its first key, then for each key its code and what it types.
struct Row {
    quint32 firstScanCode;
    std::string_view codes;
    std::u16string_view latin, shifted, russian;
};

// The same index means the same key in each string of a row, so an insertion must be made in all
// that are filled. Scan code 39 is index 1 of the row that starts at 38, which gives S.
constexpr Row kRows[] = {
    {10, "1234567890\xBD\xBB", u"1234567890-=", u"!@#$%^&*()_+", u""},
    {24, "QWERTYUIOP\xDB\xDD", u"QWERTYUIOP[]", u"QWERTYUIOP{}", u"ЙЦУКЕНГШЩЗХЪ"},
    {38, "ASDFGHJKL\xBA\xDE\xC0", u"ASDFGHJKL;'`", u"ASDFGHJKL:\"~", u"ФЫВАПРОЛДЖЭЁ"},
    {51, "\xDCZXCVBNM\xBC\xBE\xBF", u"\\ZXCVBNM,./", u"|ZXCVBNM<>?", u"\\ЯЧСМИТЬБЮ"},
};

HotKey codeAt(const Row& row, std::size_t index)
{
    // Without the cast a code above 127 could turn negative where char is signed, and widen to a
    // wrong 16-bit value.
    return static_cast<unsigned char>(row.codes[index]);
}

HotKey codeIn(std::span<const NamedKey> keys, int qtKey)
{
    const auto found = std::ranges::find(keys, qtKey, &NamedKey::qt);
    return found == keys.end() ? 0 : found->code;
}

HotKey typingKeyCode(const QKeyEvent& event)
{
    for (const Row& row : kRows) {
        // The subtraction is unsigned: a scan code below the row wraps to a huge index, so one
        // comparison checks both ends.
        if (const quint32 index = event.nativeScanCode() - row.firstScanCode; index < row.codes.size())
            return codeAt(row, index);
    }
    // Synthetic and remote events have no scan code.
    for (const Row& row : kRows) {
        // Qt reports letters in upper case, so the tables need no lower case. The Cyrillic С is at
        // index 3 of the last row, where the codes have a Latin C.
        for (const std::u16string_view typed : {row.latin, row.shifted, row.russian}) {
            if (const auto found = std::ranges::find(typed, event.key()); found != typed.end())
                return codeAt(row, found - typed.begin());
        }
    }
    return 0;
}

int qtKeyOf(HotKey code)
{
    if (code >= key::f(1) && code <= key::f(24))
        return Qt::Key_F1 + code - key::f(1);
    // Keypad digits come back as plain digits, for example 101 as 5.
    if (code >= key::kPad0 && code <= key::kPad0 + 9)
        return Qt::Key_0 + code - key::kPad0;
    for (const auto keys : {std::span<const NamedKey>(kNamedKeys), std::span<const NamedKey>(kPadKeys)}) {
        if (const auto found = std::ranges::find(keys, code, &NamedKey::code); found != keys.end())
            return found->qt;
    }
    for (const Row& row : kRows) {
        if (const std::size_t index = row.codes.find(static_cast<char>(code)); index != row.codes.npos)
            return row.latin[index];
    }
    return 0;
}

// An application filter sees events before the widget they are meant for. Qt asks the filter
// installed last first, so a newer handler wins over an older one for the same key.
class HotKeyFilter : public QObject {
public:
    HotKeyFilter(QWidget& scope, HotKeyLookup lookup) : QObject(&scope), scope_(scope), lookup_(std::move(lookup))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        // Key events also pass through window objects that are not widgets; the type check must
        // precede the cast.
        if (!receiver->isWidgetType() || !scope_.isAncestorOf(static_cast<QWidget*>(receiver)))
            return false;
        const HotKey pressed = hotKeyOf(*static_cast<QKeyEvent*>(event));
        const std::function<void()> action = pressed ? lookup_(pressed) : nullptr;
        if (!action)
            return false;

        // An accepted override keeps Qt's shortcuts away; the key press itself follows.
        event->accept();
        // One press can arrive twice, first as an override and then as a key press. Both are
        // looked up, but the action runs only on the second.
        if (event->type() == QEvent::KeyPress)
            action();
        return true;
    }

private:
    QWidget& scope_;
    HotKeyLookup lookup_;
};

}  // namespace

HotKey keyCodeOf(const QKeyEvent& event)
{
    const int pressed = event.key();
    const bool digit = pressed >= Qt::Key_0 && pressed <= Qt::Key_9;
    if (event.modifiers() & Qt::KeypadModifier) {
        // Keypad keys without a code of their own, such as Delete with Num Lock off, go on to the
        // tables below.
        if (const HotKey code = digit ? key::kPad0 + pressed - Qt::Key_0 : codeIn(kPadKeys, pressed))
            return code;
    }
    if (digit || (pressed >= Qt::Key_A && pressed <= Qt::Key_Z))
        return static_cast<HotKey>(pressed);
    if (pressed >= Qt::Key_F1 && pressed <= Qt::Key_F24)
        return key::f(1 + pressed - Qt::Key_F1);
    if (const HotKey code = codeIn(kNamedKeys, pressed))
        return code;
    // Comes last because it relies on the key's position, which the checks above do not need.
    return typingKeyCode(event);
}

HotKey hotKeyOf(const QKeyEvent& event)
{
    const HotKey code = keyCodeOf(event);
    if (!code)
        return 0;
    const Qt::KeyboardModifiers held = event.modifiers();
    // Ctrl+S, for example, is 0x4000 | 0x53 = 0x4053.
    return code | (held & Qt::ShiftModifier ? kShift : 0) | (held & Qt::ControlModifier ? kCtrl : 0) |
           (held & Qt::AltModifier ? kAlt : 0);
}

QKeySequence toKeySequence(HotKey hotKey)
{
    const int qtKey = qtKeyOf(hotKey & ~kModifiers);
    if (!qtKey)
        return {};
    Qt::KeyboardModifiers held;
    held.setFlag(Qt::ShiftModifier, hotKey & kShift);
    held.setFlag(Qt::ControlModifier, hotKey & kCtrl);
    held.setFlag(Qt::AltModifier, hotKey & kAlt);
    return QKeyCombination(held, static_cast<Qt::Key>(qtKey));
}

void handleHotKeys(QWidget& scope, HotKeyLookup lookup)
{
    new HotKeyFilter(scope, std::move(lookup));
}

void addHotKey(QWidget& scope, HotKey hotKey, std::function<void()> action)
{
    // Modifiers must match exactly: an action for Ctrl+A does not run on Ctrl+Shift+A.
    handleHotKeys(
        scope, [hotKey, action = std::move(action)](HotKey pressed) { return pressed == hotKey ? action : nullptr; });
}

}  // namespace ui
