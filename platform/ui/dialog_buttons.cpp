/*
 * Both public functions go through fill(), which adds the two buttons and ties the box's signals
 * to the dialog. They differ in the box's parent, in what confirming does and in the treatment of
 * Enter.
 */
#include "platform/ui/dialog_buttons.h"

namespace ui {
namespace {

ConfirmButtons fill(QDialogButtonBox& box, QDialog& dialog, const QString& caption, std::function<void()> confirm)
{
    QPushButton* const confirmButton = box.addButton(caption, QDialogButtonBox::AcceptRole);
    QPushButton* const cancelButton = box.addButton("Отменить", QDialogButtonBox::RejectRole);
    // Confirming closes nothing unless the callback does so. The dialog is the context object, so
    // the connection ends with it.
    QObject::connect(&box, &QDialogButtonBox::accepted, &dialog, std::move(confirm));
    QObject::connect(&box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return {&box, confirmButton, cancelButton};
}

}  // namespace

ConfirmButtons confirmButtons(QDialog& dialog, const QString& caption, std::function<void()> confirm)
{
    return fill(*new QDialogButtonBox, dialog, caption, std::move(confirm));
}

QDialogButtonBox* makeButtons(QDialog& dialog, const QString& acceptCaption)
{
    const ConfirmButtons buttons =
        fill(*new QDialogButtonBox(&dialog), dialog, acceptCaption, [&dialog] { dialog.accept(); });
    buttons.confirm->setDefault(true);
    // An auto-default button takes Enter while it has the focus.
    buttons.cancel->setAutoDefault(false);
    return buttons.box;
}

}  // namespace ui
