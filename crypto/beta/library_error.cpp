/*
 * Reports a failure of the certificate layer as a number and the step at which it occurred. An
 * interactive run gets a modal window that can also save both to a file for the developers; a
 * silent run gets one line of text through tellSilently. The window lives only for the duration of
 * the call, and showMesproError returns once it is closed.
 */
#include "crypto/beta/library_error.h"

#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/path_resolver.h"
#include "platform/ui/dialog.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace sealbeta {

namespace certs = platform::certs;

// Plain text with Windows line ends and the step in UTF-8. Number 13 at step "Read" gives "Code =
// 13" and "Step = Read" on two lines.
std::string debugInformation(certs::Code code, const WinText& step)
{
    return formatText("Code = %d\r\nStep = %s\r\n", certs::number(code), platform::toUtf8(step));
}

void showMesproError(certs::Code code, const WinText& step, providers::Attendance attendance)
{
    // This must come before any widget is made: a modal window in an unattended run would wait for
    // a click that nobody gives.
    if (attendance == providers::Attendance::Silent)
        return providers::tellSilently(
            formatText("Ошибка библиотеки MessagePro [%d] при операции %s"_dos, certs::number(code), WIN2DOS(step)));
    QDialog window(ui::dialogParent());
    window.setWindowTitle("Ошибка библиотеки MessagePro");

    // The widgets start without a parent; the layout set on the window below adopts them, and they
    // are destroyed with it when the function returns.
    auto* number = new QLineEdit(QString::number(certs::number(code)));
    number->setReadOnly(true);
    QFont bold = number->font();
    bold.setBold(true);
    number->setFont(bold);
    number->setStyleSheet("color: red");
    auto* operation = new QPlainTextEdit(ui::toQString(step));
    operation->setReadOnly(true);
    operation->setFont(bold);
    // Room for a decoding failure, which names the answer above the step.
    constexpr int kLines = 6;
    constexpr int kColumns = 44;
    operation->setMaximumHeight(operation->fontMetrics().lineSpacing() * kLines);
    operation->setMinimumWidth(operation->fontMetrics().averageCharWidth() * kColumns);

    auto* ok = new QPushButton("ОК");
    ok->setToolTip("Продолжить работу");
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &window, &QDialog::accept);
    auto* info = new QPushButton("I");
    info->setToolTip("Информация для разработчиков");
    // Otherwise this button would take over Enter when focused; this way Enter stays with OK.
    info->setAutoDefault(false);
    info->setFixedWidth(info->fontMetrics().horizontalAdvance("WWW"));
    // The step and the window are captured by reference, which holds only because exec() below
    // keeps this function running while the button can be clicked. Showing the window without
    // waiting would need copies.
    QObject::connect(info, &QPushButton::clicked, &window, [&window, code, &step] {
        const QString file = QFileDialog::getSaveFileName(&window);
        if (file.isEmpty())
            return;
        // A failed save is reported on top, and the error window stays open for another try.
        if (!platform::writeFile(platform::storedPath(file.toStdString()), debugInformation(code, step)))
            wxf::wxfWinErrorMessage(
                formatText("Ошибка библиотеки MessagePro [%d] при сохранении отладочной инфыормации "_win,
                           static_cast<int>(certs::Code::WriteFailed)));
    });

    auto* layout = new QGridLayout(&window);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel("Номер ошибки"), 0, 0);
    layout->addWidget(number, 0, 1);
    layout->addWidget(new QLabel("Ошибка возникла при операции"), 1, 0, 1, 2);
    layout->addWidget(operation, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(info);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons, 3, 0, 1, 2);
    window.exec();
}

}  // namespace sealbeta
