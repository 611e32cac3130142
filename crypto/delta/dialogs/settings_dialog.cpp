/*
 * Lets the user edit the list of signatures and the subject of the bank's certificate in one
 * dialog. The list, the roles and the common buttons come from the shared base class, while the
 * bank's section is held here as a copy. A new signature passes from the profile editor through
 * the check of its name into the list. The bank's subject goes a way of its own: its button stores
 * the copy at once and closes the dialog.
 */
#include "crypto/delta/dialogs/settings_dialog.h"

#include "crypto/delta/dialogs/profile_editor.h"
#include "crypto/delta/settings.h"
#include "crypto/providers/shared/dialogs/signature_settings.h"
#include "crypto/providers/shared/task_settings.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sealdelta {
namespace {

constexpr int kSubjectColumns = 32;

const providers::SignatureSettingsForm kForm{
    .objectName = "TSet_CPR", .section = kKeySection, .listTitle = "Подписи", .keepsOneRecord = true};

class TSet_CPR final : public providers::SignatureSettings {
public:
    TSet_CPR(QWidget* parent, const WinText& caption, bool canSave)
        : SignatureSettings(parent, caption, canSave, kForm), edBankCert(new QLineEdit)
    {
        // The copy is filled first, because the field below takes its text from it.
        providers::copySection(providers::getSection(kBankSection), &bank_, {});

        edBankCert->setObjectName("edBankCert");
        // An empty section has no first record to read, so the field starts blank.
        edBankCert->setText(bank_.empty() ? QString() : ui::toQString(bank_.begin()->asString(kBankSubject)));
        edBankCert->setMinimumWidth(edBankCert->fontMetrics().averageCharWidth() * kSubjectColumns);
        auto* sbSetBankCert = new QToolButton;
        sbSetBankCert->setObjectName("sbSetBankCert");
        sbSetBankCert->setIcon(ui::icon("save"));
        sbSetBankCert->setAutoRaise(true);
        sbSetBankCert->setToolTip("Установить текущий сертификат");
        sbSetBankCert->setEnabled(canSave);
        connect(sbSetBankCert, &QToolButton::clicked, this, [this] { saveBankSubject(); });
        auto* bankBox = new QGroupBox("Сертификат банка");
        auto* bankLayout = new QHBoxLayout(bankBox);
        bankLayout->addWidget(edBankCert);
        bankLayout->addWidget(sbSetBankCert);

        auto* lists = new QHBoxLayout;
        // The stretch of 1 gives the spare width to the list, not to the roles.
        lists->addWidget(signatureList(), 1);
        lists->addWidget(roleChoice());

        auto* add = new QPushButton(ui::icon("add"), "Добавить подпись");
        auto* remove = new QPushButton(ui::icon("delete"), "Удалить подпись");
        connect(add, &QPushButton::clicked, this, [this] { addSignature(); });
        connect(remove, &QPushButton::clicked, this, [this] { removeFocused(); });

        auto* layout = new QVBoxLayout(this);
        // The box was made without a parent; the layout makes it a child of the dialog, which then
        // deletes it.
        layout->addWidget(bankBox);
        layout->addLayout(lists);
        start(*layout, {add, remove});
    }

private:
    // Tells whether a listed signature has "1" under kDefault; another value, such as the "0" that
    // addSignature writes, does not count.
    [[nodiscard]] bool defaultTaken() const
    {
        for (const core::SimpleRecord& record : signatures()) {
            if (record.asString(kDefault) == "1")
                return true;
        }
        return false;
    }

    void addSignature()
    {
        // The empty start has its tick off, and with a default already listed the editor also
        // locks it, so no second default can be added this way.
        const auto chosen = editProfile({}, defaultTaken());
        if (!chosen)
            return;
        // Only the first signature of a name is ever used, and the chooser cannot tell a nameless one apart.
        if (refusesName(ui::toWin(chosen->name)))
            return wxf::wxfWinErrorMessage("Дублирование имени ключа"_win);

        core::SimpleRecord record;
        // Texts are kept in the DOS encoding, and findSignature turns the profile back with
        // DOS2WIN.
        record.add(contracts::kSignatureName, ui::toDos(chosen->name));
        record.add(kProfile, ui::toDos(chosen->profile));
        record.add(kDefault, chosen->isDefault ? "1" : "0");
        // The role is not asked in the editor: it is the one chosen beside the list at this
        // moment.
        record.add(contracts::kSignatureRole, static_cast<std::int64_t>(chosenRole()));
        append(std::move(record));
    }

    // Saves the bank alone: what was done to the signatures and not remembered is dropped.
    void saveBankSubject()
    {
        // The first save may find no record, and the next step writes into one.
        if (bank_.empty())
            bank_.add({});
        bank_.begin()->add(kBankSubject, ui::toDos(edBankCert->text()));
        // When storing fails the dialog stays open with the typed subject still in its field.
        if (providers::storeSection(kBankSection, bank_))
            accept();
    }

    core::SimpleSection bank_;
    QLineEdit* edBankCert;
};

}  // namespace

void editSettings(const WinText& caption, QWidget* mainWindow)
{
    QWidget* const above = ui::dialogParent();
    // The right to save is asked once, as the dialog opens, and holds for as long as it is shown.
    TSet_CPR(above ? above : mainWindow, caption, providers::maySaveSettings()).exec();
}

}  // namespace sealdelta
