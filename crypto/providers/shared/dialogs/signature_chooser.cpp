#include "crypto/providers/shared/dialogs/signature_chooser.h"

#include "contracts/crypto_module.h"
#include "crypto/providers/shared/dialogs/choice_buttons.h"
#include "crypto/providers/shared/task_settings.h"
#include "platform/ui/dialog.h"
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
    core::SimpleSection signatures;
    copySection(getSection(keySection), &signatures, {});
    QStringList names;
    for (const core::SimpleRecord& record : signatures) {
        if (record.asInt(contracts::kSignatureRole) != 0)
            names.append(ui::toQString(record.asString(contracts::kSignatureName)));
    }
    if (names.isEmpty()) {
        wxf::wxfWinErrorMessage("Нет ни одной действительной подписи"_win);
        return std::nullopt;
    }

    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle(caption);
    auto* ComboBox1 = new QComboBox;
    ComboBox1->addItems(names);
    ComboBox1->setMinimumContentsLength(32);
    QDialogButtonBox* buttons = providers::choiceButtons(dialog);

    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(ComboBox1);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ui::toWin(ComboBox1->currentText());
}

}  // namespace providers
