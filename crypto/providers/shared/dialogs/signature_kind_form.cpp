/*
 * Asks for a signature's role with radio buttons built from one table, which also turns the
 * checked button back into a role.
 */
#include "crypto/providers/shared/dialogs/signature_kind_form.h"

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace providers {

using contracts::SignerRole;

std::optional<SignerRole> chooseSignatureKind()
{
    // The order here is both the order on screen and the numbering of the buttons.
    static constexpr std::pair<const char*, SignerRole> kKinds[] = {
        {"1-я подпись", SignerRole::First},
        {"2-я подпись", SignerRole::Second},
        {"Подпись оператора", SignerRole::Operator},
    };

    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle("Выбор типа подписи");
    auto* kinds = new QGroupBox(" Тип ");
    auto* kindsLayout = new QVBoxLayout(kinds);
    QButtonGroup tsel;
    for (int index = 0; const auto& [caption, role] : kKinds) {
        auto* button = new QRadioButton(caption);
        // Explicit ids from 0 equal the table's indexes: the third button has id 2, and kKinds[2]
        // gives Operator.
        tsel.addButton(button, index++);
        kindsLayout->addWidget(button);
    }
    // With one button checked from the start, the exclusive group always has a checked id, so the
    // lookup at the end never sees -1.
    tsel.button(0)->setChecked(true);

    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(kinds);
    layout->addWidget(ui::makeButtons(dialog, "Сохранить"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return kKinds[tsel.checkedId()].second;
}

}  // namespace providers
