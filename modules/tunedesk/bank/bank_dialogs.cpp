/*
 * Builds two modal dialogs over records of the settings, one for the user's own bank and one for
 * the managing organisation. Each uses a RecordDialog, whose Fields tie editors to settings keys:
 * exec loads the record into them, and save validates them and writes them back. Editors therefore
 * have to be added between construction and exec. Choosing from a bank directory only fills
 * editors, so the settings change only when the dialog is saved.
 */
#include "modules/tunedesk/bank/bank_dialogs.h"

#include "kernel/data/taskfile/simple_task.h"
#include "modules/tunedesk/bank/bank_directory.h"
#include "modules/tunedesk/common/fields.h"
#include "modules/tunedesk/common/help_topics.h"
#include "modules/tunedesk/common/settings.h"
#include "modules/tunedesk/common/settings_dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/placement.h"
#include "shell/controls/input_format.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>

namespace tunedesk {
namespace {

constexpr int kNameWidth = 440;

/// Edits the first record of a section of the settings.
class RecordDialog : public SettingsDialog {
public:
    RecordDialog(std::string_view title, bool maySave, std::string_view section)
        : SettingsDialog(title, maySave), section_(section)
    {}

    // Open to the functions below, which add the editors from outside the class.
    [[nodiscard]] Fields& fields() { return fields_; }
    using SettingsDialog::body;

    // Loading waits until here because the constructor runs before any editor exists.
    int exec() override
    {
        fields_.load(settings().record(section_));
        return SettingsDialog::exec();
    }

private:
    bool save() override
    {
        // Input that does not validate stops the save before saveSettings is called, so the stored
        // record stays as it was.
        return fields_.validate() &&
               saveSettings([this](core::SimpleTask& open) { fields_.store(open.setRec(section_)); });
    }

    // A view, not a copy: the caller's text has to outlive the dialog, as the literals passed
    // below do.
    std::string_view section_;
    Fields fields_;
};

// An editor for whole percentages from 0 to the given highest value. ZSALE_PR, for example, takes
// 0 to 99 with 50 as its fallback, while NDS goes up to 100.
QBoxLayout* percentField(Fields& fields, std::string_view key, std::string_view fallback, const WinText& highest)
{
    controls::TInputFormat* field = fields.formatted(key, fallback);
    field->setFieldType(controls::InputFormatType::frmInt);
    field->setFormat("~i5"_win);
    field->setMinValue("0"_win);
    field->setMaxValue(highest);
    return row({field, nullptr});
}

void takeNationalBank(Fields& fields)
{
    // Empty when the choice was cancelled or the directory did not open; the editors then keep
    // their text.
    if (const auto bank = chooseNationalBank()) {
        // Only these four editors are replaced. The full name, address, INN and the others keep
        // what they held before the choice.
        fields.setText("BankName", bank->name);
        fields.setText("BankCity", bank->city);
        fields.setText("BankKR", bank->account);
        fields.setText("BankMFO", bank->bic);
    }
}

void takeForeignBank(Fields& fields)
{
    // As with the national bank, no choice means no change; the Latin address and city are left
    // alone in either case.
    if (const auto bank = chooseForeignBank()) {
        fields.setText("SW_BIC", bank->bic);
        fields.setText("SW_Name", bank->name);
    }
}

QWidget* nationalGroup(Fields& fields)
{
    controls::TInputFormat* name = fields.formatted("BankName");
    name->setFieldSize(256);
    name->setMinimumWidth(kNameWidth);
    // The button keeps a reference to fields, which is a member of the dialog that the group is
    // placed in, so it lasts as long as the button can be pressed.
    QPushButton* directory = makeButton("Выбрать из справочника", [&fields] { takeNationalBank(fields); });

    auto* group = new QGroupBox("Национальные");
    auto* form = new QFormLayout(group);
    form->addRow("Наименование банка", name);
    form->addRow("Полное наим. банка", fields.line("BankNameFull", 256));
    form->addRow("Город", fields.line("BankCity", 128));
    form->addRow("Адрес", fields.line("BankAddr", 256));
    form->addRow("Корр.счет", row({fields.line("BankKR", 20), directory}));
    form->addRow("БИК", fields.line("BankMFO", 9));
    form->addRow("ИНН", fields.line("BankINN", 12));
    form->addRow("Расчетный центр", fields.line("BankRKC", 256));
    form->addRow("Счет в банке-корр.", fields.line("SW_ACC", 20));
    form->addRow("Ставка НДС", percentField(fields, "NDS", "20", "100"_win));
    form->addRow("Процент обязательной продажи валюты", percentField(fields, "ZSALE_PR", "50", "99"_win));
    return group;
}

QWidget* latinGroup(Fields& fields)
{
    QPushButton* directory = makeButton("Выбрать из справочника", [&fields] { takeForeignBank(fields); });

    auto* group = new QGroupBox("Реквизиты на латинском");
    auto* form = new QFormLayout(group);
    form->addRow("БИК", row({fields.line("SW_BIC", 11), directory}));
    form->addRow("Название", fields.line("SW_Name", 256));
    form->addRow("Адрес", fields.line("SW_Address", 256));
    form->addRow("Город", fields.line("SW_City"));
    return group;
}

}  // namespace

void editBank(std::string_view title)
{
    // Held until the function returns, so it covers the whole time that the dialog is open. It
    // also decides whether saving is allowed.
    const SettingsLock lock;
    RecordDialog dialog(title, lock.maySave(), "SetBank");
    ui::setHelpTopic(dialog, help::kBank);
    dialog.body().addWidget(nationalGroup(dialog.fields()));
    dialog.body().addWidget(latinGroup(dialog.fields()));
    dialog.exec();
}

void editManagingOrganisation(std::string_view title)
{
    // With no lock here, the right alone decides whether the dialog may save.
    RecordDialog dialog(title, hasSettingsRight(), "SetPIF");
    QLineEdit* name = dialog.fields().line("PifName");
    name->setMinimumWidth(kNameWidth);
    auto* form = new QFormLayout;
    form->addRow("Наименование", name);
    dialog.body().addLayout(form);
    // Called once the contents are in place and before exec shows the dialog; only its position is
    // remembered, not its size.
    ui::rememberPlacement(dialog, "fPIF", ui::Placement::Position);
    dialog.exec();
}

}  // namespace tunedesk
