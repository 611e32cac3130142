/*
 * Shows a modal form for one signature and returns what was entered, or nothing when it is
 * cancelled. The tick for the default profile and the profile field exclude each other: the first
 * state is set by hand, and a signal keeps the rule afterwards. Nothing is stored here and only
 * the length of the texts is limited, so other checks are left to the caller.
 */
#include "crypto/delta/dialogs/profile_editor.h"

#include "crypto/delta/settings.h"
#include "crypto/providers/shared/dialogs/choice_buttons.h"
#include "platform/ui/dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sealdelta {

std::optional<ProfileChoice> editProfile(const ProfileChoice& start, bool defaultTaken)
{
    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle("Параметры подписи");

    auto* edName = new QLineEdit(start.name);
    // A longer starting text is cut at this limit: 95 characters would come back as 90.
    edName->setMaxLength(kLongestName);
    edName->setMinimumWidth(edName->fontMetrics().averageCharWidth() * 40);
    auto* cbDefault = new QCheckBox("По умолчанию");
    cbDefault->setChecked(start.isDefault);
    auto* edProfile = new QLineEdit(start.profile);
    edProfile->setMaxLength(kLongestProfile);
    edProfile->setEnabled(!start.isDefault);
    // A signature that is itself the default keeps its tick usable, so that the user can give the
    // default up.
    if (defaultTaken && !start.isDefault) {
        cbDefault->setEnabled(false);
        cbDefault->setFocusPolicy(Qt::NoFocus);
    }
    // The default profile is the utility's choice: a name would not be passed.
    QObject::connect(cbDefault, &QCheckBox::toggled, edProfile, [edProfile](bool on) { edProfile->setEnabled(!on); });

    auto* profileBox = new QGroupBox(" Параметры профиля ");
    auto* profileLayout = new QFormLayout(profileBox);
    profileLayout->addRow(cbDefault);
    profileLayout->addRow("Наименование", edProfile);

    QDialogButtonBox* buttons = providers::choiceButtons(dialog);

    auto* nameLayout = new QFormLayout;
    nameLayout->addRow("Имя ", edName);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(nameLayout);
    layout->addWidget(profileBox);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // A disabled profile field still returns its text, so a default choice may carry a profile
    // name.
    return ProfileChoice{edName->text(), edProfile->text(), cbDefault->isChecked()};
}

}  // namespace sealdelta
