/*
 * Asks a modal yes-or-cancel question and reduces the answer to a bool; anything but the Yes
 * button counts as a refusal.
 */
#include "platform/ui/confirmation.h"

#include "platform/ui/dialog.h"

#include <QMessageBox>
#include <QPushButton>

namespace ui {

bool confirmed(const QString& question)
{
    QMessageBox box(QMessageBox::Question, "Подтверждение", question, QMessageBox::Yes | QMessageBox::Cancel,
                    dialogParent());
    box.setObjectName("confirmation");
    // Otherwise Qt might take a question with angle brackets in it for rich text.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText("Да");
    box.button(QMessageBox::Cancel)->setText("Отмена");
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace ui
