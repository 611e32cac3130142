#include "enrol/classic/dialogs/dialogs.h"

#include <QPushButton>

namespace enrolclassic {

QDialogButtonBox* goOnButtons(QDialog& dialog, std::function<bool()> check, bool withExit,
                              const QString& confirmCaption)
{
    auto* box = new QDialogButtonBox(&dialog);
    QPushButton* confirm = box->addButton(confirmCaption, QDialogButtonBox::AcceptRole);
    QPushButton* cancel = box->addButton("Отменить", QDialogButtonBox::RejectRole);
    confirm->setDefault(true);
    cancel->setAutoDefault(false);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, [&dialog, check = std::move(check)] {
        if (check())
            dialog.accept();
    });
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (withExit) {
        QPushButton* exit = box->addButton("Выход", QDialogButtonBox::DestructiveRole);
        exit->setAutoDefault(false);
        QObject::connect(exit, &QPushButton::clicked, &dialog,
                         [&dialog] { dialog.done(static_cast<int>(DialogResult::Exit)); });
    }
    return box;
}

DialogResult dialogResult(int execResult)
{
    if (execResult == QDialog::Accepted)
        return DialogResult::Ok;
    return execResult == static_cast<int>(DialogResult::Exit) ? DialogResult::Exit : DialogResult::Cancel;
}

}  // namespace enrolclassic
