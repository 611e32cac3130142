#include "enrol/classic/dialogs/dialogs.h"

#include "platform/ui/dialog.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace enrolclassic {

QWidget* goOnButtons(QDialog& dialog, DialogCheck check, bool withExit, const QString& confirmCaption)
{
    auto* row = new QWidget(&dialog);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();

    auto* confirm = new QPushButton(confirmCaption);
    confirm->setDefault(true);
    QObject::connect(confirm, &QPushButton::clicked, &dialog, [&dialog, check = std::move(check)] {
        if (const std::optional<WinText> problem = check())
            wxf::wxfWinErrorMessage(*problem);
        else
            dialog.accept();
    });
    auto* cancel = new QPushButton("Отменить");
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    layout->addWidget(confirm);
    layout->addWidget(cancel);
    if (withExit) {
        auto* exit = new QPushButton("Выход");
        exit->setAutoDefault(false);
        QObject::connect(exit, &QPushButton::clicked, &dialog,
                         [&dialog] { dialog.done(static_cast<int>(DialogResult::Exit)); });
        layout->addWidget(exit);
    }
    return row;
}

QButtonGroup* radioGroup(QGroupBox& box, std::initializer_list<std::pair<const char*, int>> choices)
{
    auto* group = new QButtonGroup(&box);
    auto* layout = new QVBoxLayout(&box);
    for (const auto& [caption, id] : choices) {
        auto* button = new QRadioButton(caption);
        group->addButton(button, id);
        layout->addWidget(button);
    }
    return group;
}

void stack(QDialog& dialog, std::initializer_list<QWidget*> parts)
{
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* part : parts)
        layout->addWidget(part);
}

DialogResult dialogResult(int execResult)
{
    if (execResult == QDialog::Accepted)
        return DialogResult::Ok;
    return execResult == static_cast<int>(DialogResult::Exit) ? DialogResult::Exit : DialogResult::Cancel;
}

bool ScreenDialogs::ask(const WinText& title, const WinText& question)
{
    QMessageBox box(QMessageBox::Question, ui::toQString(title), {}, QMessageBox::Yes | QMessageBox::No,
                    ui::dialogParent());
    box.setTextFormat(Qt::PlainText);
    // The questions put a blank before their "!" and "?", which must stay on the line of the word before.
    box.setText(
        ui::toQString(question).replace(" !", QString(QChar::Nbsp) + "!").replace(" ?", QString(QChar::Nbsp) + "?"));
    return box.exec() == QMessageBox::Yes;
}

}  // namespace enrolclassic
