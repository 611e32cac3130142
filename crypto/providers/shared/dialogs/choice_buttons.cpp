/*
 * Builds the two buttons of a chooser and ties them to the dialog's own accept() and reject(). The
 * box has no parent until the caller adds it to a layout.
 */
#include "crypto/providers/shared/dialogs/choice_buttons.h"

#include <QPushButton>

namespace providers {

QDialogButtonBox* choiceButtons(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox;
    buttons->addButton("Выбор", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Отмена", QDialogButtonBox::RejectRole)->setAutoDefault(false);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace providers
