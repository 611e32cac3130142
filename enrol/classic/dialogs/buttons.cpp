#include "enrol/classic/dialogs/dialogs.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace enrolclassic {

QWidget* goOnButtons(QDialog& dialog, std::function<bool()> check, bool withExit, const QString& confirmCaption)
{
    auto* row = new QWidget(&dialog);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();

    auto* confirm = new QPushButton(confirmCaption);
    confirm->setDefault(true);
    QObject::connect(confirm, &QPushButton::clicked, &dialog, [&dialog, check = std::move(check)] {
        if (check())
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

DialogResult dialogResult(int execResult)
{
    if (execResult == QDialog::Accepted)
        return DialogResult::Ok;
    return execResult == static_cast<int>(DialogResult::Exit) ? DialogResult::Exit : DialogResult::Cancel;
}

}  // namespace enrolclassic
