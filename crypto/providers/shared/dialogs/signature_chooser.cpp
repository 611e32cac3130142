/*
 * Offers the signatures of a key section in a combo box and returns the name of the chosen one.
 * The box is filled before any dialog exists, so a section with nothing to offer ends in a message
 * and no window.
 */
#include "crypto/providers/shared/dialogs/signature_chooser.h"

#include "crypto/providers/shared/dialogs/choice_buttons.h"
#include "crypto/providers/shared/signature_list.h"
#include "platform/ui/dialog.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace providers {

std::optional<WinText> chooseSignature(std::string_view keySection, const QString& caption)
{
    const SignatureList signatures(keySection);
    auto* list = new QComboBox;
    list->setObjectName("ComboBox1");
    for (int row = 0; row < signatures.count(); ++row) {
        // Skipping rows makes the box's indexes differ from those of the signature list, which is
        // why the result is taken from the text and not from the index.
        if (signatures.roleAt(row) != contracts::SignerRole::None)
            list->addItem(ui::toQString(signatures.nameAt(row)));
    }
    if (list->count() == 0) {
        // Nothing owns the box yet, so it is deleted by hand; later the layout hands it to the
        // dialog.
        delete list;
        wxf::wxfWinErrorMessage("Нет ни одной действительной подписи"_win);
        return std::nullopt;
    }

    QDialog dialog(ui::dialogParent());
    dialog.setObjectName("TfUser");
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    list->setMinimumContentsLength(32);
    layout->addWidget(list);
    layout->addWidget(choiceButtons(dialog));
    ui::rememberPlacement(dialog, "TfUser", ui::Placement::Position);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ui::toWin(list->currentText());
}

}  // namespace providers
