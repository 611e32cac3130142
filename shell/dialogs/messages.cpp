#include "shell/dialogs/messages.h"

#include "contracts/document_lists.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/file_system.h"
#include "platform/ui/dialog.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_thread.h"
#include "shell/startup/exit_code.h"
#include "view/messages.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {
namespace {

/// The system's questions put a blank before their "!" and "?", which must not wrap onto a line of their own.
QString keepMarksOnTheirLine(QString text)
{
    return text.replace(" !", QString(QChar::Nbsp) + "!").replace(" ?", QString(QChar::Nbsp) + "?");
}

int runBox(QMessageBox::Icon icon, const char* title, std::string_view text, QMessageBox::StandardButtons buttons)
{
    return ui::runOnUiThread([&] {
        QMessageBox box(icon, title, {}, buttons, ui::dialogParent());
        box.setTextFormat(Qt::PlainText);  // Some of these texts come from the bank.
        box.setText(keepMarksOnTheirLine(ui::toQString(text)));
        return box.exec();
    });
}

void errorBox(std::string_view text)
{
    runBox(QMessageBox::Critical, "Ошибка", text, QMessageBox::Ok);
}

int answerBox(std::string_view text)
{
    return runBox(QMessageBox::Question, "Подтверждение", text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void messageBox(std::string_view text)
{
    runBox(QMessageBox::Information, "Сообщение", text, QMessageBox::Ok);
}

void viewFile(std::string_view path)
{
    ui::runOnUiThread([&] {
        if (auto* view = core::getFunction(contracts::kDocumentsLibrary, contracts::kSystemViewFile))
            view(path);
    });
}

class TWaitMsg : public QWidget {
public:
    /// Never the active window, or a dialog would open as its child and be deleted with it.
    TWaitMsg()
        : QWidget(ui::dialogParent(),
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName("WaitMsg");
        setWindowTitle(" ");
        setAttribute(Qt::WA_ShowWithoutActivating);
        setMinimumSize(353, 94);

        QFont large = font();
        large.setPointSize(13);
        large.setBold(true);
        label_->setFont(large);
        label_->setTextFormat(Qt::PlainText);
        label_->setAlignment(Qt::AlignCenter);
        label_->setWordWrap(true);
        (new QVBoxLayout(this))->addWidget(label_);
    }

    /// Each new text may make the window larger, and it is centred again.
    void setText(const QString& text)
    {
        label_->setText(text);
        centre();
    }

    /// In the middle of the screen that the program's window is on, whatever its size: the frame's middle once the
    /// platform has put one round the window, the inside's until then.
    void centre()
    {
        const QScopedValueRollback centring(centring_, true);
        adjustSize();
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect free = screen->availableGeometry();
        placed_ = frameGeometry().size();
        // A window's position is its frame's.
        move(free.x() + (free.width() - placed_.width()) / 2, free.y() + (free.height() - placed_.height()) / 2);
    }

protected:
    /// The frame is known only after the window is shown, and its size may change again as the platform tells it.
    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) && !centring_ && isVisible() &&
            frameGeometry().size() != placed_)
            centre();
        return handled;
    }

    /// An edge of its own: where no window manager frames it, the box would melt into the window under it.
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QLabel* label_ = new QLabel;
    QSize placed_;  ///< the frame's size when it was last centred
    bool centring_ = false;
};

/// It also goes when the window over which it opened does.
QPointer<TWaitMsg> waitWindow;

}  // namespace

void installMessageBoxes()
{
    wxf::wxfSetMSGFunctions({errorBox, answerBox, messageBox, viewFile, openWaitWindow, closeWaitWindow});
}

void installConsoleMessages()
{
    const auto refuse = [](std::string_view question) {
        report(question);
        return 0;
    };
    const auto reportFile = [](std::string_view path) { report(platform::readFile(path).value_or("")); };
    wxf::wxfSetMSGFunctions({report, refuse, report, reportFile});
}

void openWaitWindow(std::string_view text)
{
    ui::runOnUiThread([&] {
        if (!waitWindow)
            waitWindow = new TWaitMsg;
        waitWindow->setText(ui::toQString(text));
        waitWindow->show();
        ui::repaintWindows();
    });
}

void closeWaitWindow()
{
    ui::runOnUiThread([] { delete waitWindow; });
}

}  // namespace shell
