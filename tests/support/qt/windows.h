#pragma once

// Driving real windows from a test. Every Qt test program has these.

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <ostream>

class QAbstractButton;
class QWidget;

/// Make a failed comparison readable.
std::ostream& operator<<(std::ostream& out, const QString& text);
void PrintTo(const QString& text, std::ostream* out);

namespace test {

/// Shows the window and waits until it takes keys.
void showActive(QWidget& window);

/// Runs the event loop until the condition holds; false when it has not after a generous while.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition);

/// Key presses for whichever control has the focus at each moment. '\t', '\n' and '\b' are Tab, Enter and Backspace.
void typeText(const QString& text);

/// A Qt::Key, or a capital Cyrillic letter for that key under the Russian layout.
void pressKey(int key, Qt::KeyboardModifiers modifiers = {});

/// The visible button with this caption ('&' aside), or null.
[[nodiscard]] QAbstractButton* findButton(const QWidget& window, const QString& caption);

/// Presses and releases the mouse on it, which also moves the focus. A missing button fails the test.
void clickButton(QWidget& window, const QString& caption);

/// The texts of the visible labels, a line each.
[[nodiscard]] QString labelsOf(const QWidget& window);

/// Writes NAME.png into the folder that the variable DESK_SCREENSHOTS names; without it, does nothing.
void saveScreenshot(QWidget& window, const QString& name);

/// Plays the user for the modal dialogs that open while it lives: one step for each dialog, in the order they open.
/// A step may open further dialogs. An unexpected dialog, one left open and an unused step all fail the test.
///
///     test::ModalScript script;
///     script.then([](QWidget& login) { test::typeText("пароль\n"); }).answer("Неверный пароль", "OK");
///     runLogin();
class ModalScript : QObject {
public:
    using Step = std::function<void(QWidget& dialog)>;

    ModalScript();
    ~ModalScript() override;

    ModalScript& then(Step step);

    /// Expects a box whose labels contain the text, and presses a button; without a caption, Enter.
    ModalScript& answer(const QString& text, const QString& button = {});

private:
    bool eventFilter(QObject* object, QEvent* event) override;
    void play(QWidget& dialog);

    std::deque<Step> steps_;
};

}  // namespace test
