/*
 * Drives Qt widgets with synthetic keys and clicks, and answers modal dialogs from a queue of
 * steps. Keys go through sendKey to the widget that keyReceiver picks at that moment. ModalScript
 * watches the application's events: when a modal dialog is shown, play() is queued, takes the next
 * step and runs it on the dialog. Dialogs without a step or left open are rejected, so that the
 * loop waiting for them can end.
 */
#include "tests/support/qt/windows.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text << '"';
}

namespace test {
namespace {

// Bounds both waitUntil and the time a dialog may stay open after its step.
constexpr int kPatienceMs = 60'000;

// The offscreen platform has no window manager that would activate a window again once the one above it is gone.
QWidget* keyReceiver()
{
    QWidget* modal = QApplication::activeModalWidget();
    // An open popup takes the keys itself, so the dialog below it is left alone.
    if (modal && !QApplication::activePopupWidget() && QApplication::activeWindow() != modal)
        showActive(*modal);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!QApplication::activeWindow() && window->isVisible() && window->inherits("QMainWindow"))
            showActive(*window);
    }
    // The order decides: an open popup comes before the focused control, and a window gets keys
    // itself only when nothing in it has the focus.
    for (QWidget* widget :
         {QApplication::activePopupWidget(), QApplication::focusWidget(), QApplication::activeWindow()}) {
        if (widget)
            return widget;
    }
    ADD_FAILURE() << "no window takes keys";
    return nullptr;
}

void sendKey(int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    if (QWidget* receiver = keyReceiver())
        QTest::sendKeyEvent(QTest::Click, receiver, static_cast<Qt::Key>(key), text, modifiers);
}

void abandon(QWidget& dialog, const char* complaint)
{
    ADD_FAILURE() << complaint << ": " << dialog.windowTitle() << '\n' << labelsOf(dialog);
    // The qualified call goes past any override of done() that might refuse to close. The cast
    // holds because eventFilter passes on only QDialog objects.
    static_cast<QDialog&>(dialog).QDialog::done(QDialog::Rejected);
}

}  // namespace

void showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    // Events handled during the wait may close or delete the window; that ends the wait without a
    // failure.
    const QPointer<QWidget> alive(&window);
    EXPECT_TRUE(waitUntil([&] { return !alive || !window.isVisible() || QApplication::activeWindow() == &window; }));
}

bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, kPatienceMs);
}

void typeText(const QString& text)
{
    // The key code is that of the capital letter while the text keeps its case: 'a' goes out as
    // Qt::Key_A with "a".
    for (const QChar character : text) {
        if (character == '\t')
            sendKey(Qt::Key_Tab, character, {});
        else if (character == '\n')
            sendKey(Qt::Key_Return, "\r", {});
        else if (character == '\b')
            sendKey(Qt::Key_Backspace, character, {});
        else
            sendKey(character.toUpper().unicode(), character, {});
    }
}

void pressKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Codes below Qt::Key_Escape are characters and carry text: Qt::Key_A types "a". With Ctrl or
    // Alt, or for a key such as Qt::Key_F5, the text is empty.
    const bool types = key < Qt::Key_Escape && !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
    sendKey(key, types ? QString(QChar(key).toLower()) : QString(), modifiers);
}

QAbstractButton* findButton(const QWidget& window, const QString& caption)
{
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&window) && button->text().remove('&') == caption)
            return button;
    }
    return nullptr;
}

void clickButton(QWidget& window, const QString& caption)
{
    QAbstractButton* button = findButton(window, caption);
    // This leaves only clickButton; the calling test runs on.
    ASSERT_TRUE(button) << "no button " << caption;
    // Near the left edge, where a check box has its box.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

QString labelsOf(const QWidget& window)
{
    QStringList lines;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&window) && !label->text().isEmpty())
            lines << QString(label->text()).replace(QChar::Nbsp, ' ');  // as the reader sees it
    }
    return lines.join('\n');
}

void saveScreenshot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("DESK_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(window.grab().save(QDir(folder).filePath(name + ".png")));
    }
}

ModalScript::ModalScript()
{
    qApp->installEventFilter(this);
}

ModalScript::~ModalScript()
{
    EXPECT_EQ(steps_.size(), 0u) << "dialogs that never opened";
}

ModalScript& ModalScript::then(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

ModalScript& ModalScript::answer(const QString& text, const QString& button)
{
    // The step runs later, so it captures copies of the text and the caption.
    return then([=](QWidget& box) {
        EXPECT_THAT(labelsOf(box).toStdString(), testing::HasSubstr(text.toStdString()));
        if (button.isEmpty())
            pressKey(Qt::Key_Return);
        else if (findButton(box, button))
            clickButton(box, button);
        else
            abandon(box, "no such button");
    });
}

bool ModalScript::eventFilter(QObject* object, QEvent* event)
{
    // Spontaneous events come from the window system, not from the program's own show(), and must
    // not use up a step.
    if (event->type() != QEvent::Show || event->spontaneous())
        return false;
    if (const QPointer dialog = qobject_cast<QDialog*>(object); dialog && dialog->isModal()) {
        const auto playIfOpen = [this, dialog] {
            if (dialog && dialog->isVisible())
                play(*dialog);
        };
        // Queued, the step runs once the show has been handled, from the dialog's event loop. The
        // dialog may be gone by then, hence the check in playIfOpen.
        QMetaObject::invokeMethod(this, playIfOpen, Qt::QueuedConnection);
    }
    return false;
}

void ModalScript::play(QWidget& dialog)
{
    if (steps_.empty())
        return abandon(dialog, "unexpected dialog");
    // The step leaves the queue before it runs, because it may open another dialog, whose play()
    // takes the front one.
    const Step step = std::move(steps_.front());
    steps_.pop_front();

    const QPointer<QWidget> alive(&dialog);
    showActive(dialog);
    step(dialog);
    // Once the test has failed, the dialog is closed at the next turn of the event loop instead of
    // after the full wait. With `this` as context, the timer ends with the script.
    QTimer::singleShot(testing::Test::HasFailure() ? 0 : kPatienceMs, this, [alive] {
        if (alive && alive->isVisible())
            abandon(*alive, "dialog left open");
    });
}

}  // namespace test
