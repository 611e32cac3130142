#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace ui {

/// The default button, which calls the dialog's accept(), and "Отменить".
inline QDialogButtonBox* makeButtons(QDialog& dialog, const QString& acceptCaption)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(acceptCaption, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Отменить", QDialogButtonBox::RejectRole)->setAutoDefault(false);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace ui
