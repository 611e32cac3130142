#include "crypto/delta/dialogs/settings_dialog.h"

#include "crypto/delta/dialogs/profile_editor.h"
#include "crypto/delta/settings.h"
#include "crypto/providers/shared/dialogs/signature_tree.h"
#include "crypto/providers/shared/roles.h"
#include "crypto/providers/shared/task_settings.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sealdelta {
namespace {

using contracts::SignerRole;

constexpr int kListColumns = 32;

class TSet_CPR final : public QDialog {
public:
    TSet_CPR(QWidget* parent, const WinText& caption, bool canSave)
        : QDialog(parent), lv(new QTreeWidget), edBankCert(new QLineEdit)
    {
        setWindowTitle(ui::toQString(caption));
        providers::copySection(providers::getSection(kKeySection), &signatures_, {});
        providers::copySection(providers::getSection(kBankSection), &bank_, {});

        edBankCert->setText(bank_.empty() ? QString() : ui::toQString(bank_.begin()->asString(kBankSubject)));
        edBankCert->setMinimumWidth(edBankCert->fontMetrics().averageCharWidth() * kListColumns);
        auto* sbSetBankCert = new QToolButton;
        sbSetBankCert->setIcon(ui::icon("save"));
        sbSetBankCert->setAutoRaise(true);
        sbSetBankCert->setToolTip("Установить текущий сертификат");
        sbSetBankCert->setEnabled(canSave);
        connect(sbSetBankCert, &QToolButton::clicked, this, [this] { saveBankSubject(); });
        auto* bankBox = new QGroupBox("Сертификат банка");
        auto* bankLayout = new QHBoxLayout(bankBox);
        bankLayout->addWidget(edBankCert);
        bankLayout->addWidget(sbSetBankCert);

        list_.emplace(*lv, signatures_, "Подписи");
        connect(lv, &QTreeWidget::currentItemChanged, this, [this] { lvClick(); });

        auto* kinds = new QGroupBox("Тип");
        auto* kindsLayout = new QVBoxLayout(kinds);
        for (int index = 0; const char* text : {"1-я подпись", "2-я подпись", "Подпись оператора"}) {
            auto* button = new QRadioButton(text);
            rgType_.addButton(button, index++);
            kindsLayout->addWidget(button);
        }
        rgType_.button(0)->setChecked(true);
        kindsLayout->addStretch();
        connect(&rgType_, &QButtonGroup::idClicked, this, [this] { applyRole(); });

        auto* lists = new QHBoxLayout;
        lists->addWidget(lv, 1);
        lists->addWidget(kinds);

        auto* add = new QPushButton(ui::icon("add"), "Добавить подпись");
        auto* remove = new QPushButton(ui::icon("delete"), "Удалить подпись");
        connect(add, &QPushButton::clicked, this, [this] { addSignature(); });
        connect(remove, &QPushButton::clicked, this, [this] { removeSignature(); });
        auto* signatureButtons = new QHBoxLayout;
        for (QPushButton* button : {add, remove}) {
            button->setAutoDefault(false);
            signatureButtons->addWidget(button);
        }
        signatureButtons->addStretch();

        const ui::ConfirmButtons buttons = ui::confirmButtons(*this, "Запомнить", [this] { remember(); });
        buttons.confirm->setEnabled(canSave);
        buttons.cancel->setAutoDefault(false);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(bankBox);
        layout->addLayout(lists);
        layout->addLayout(signatureButtons);
        layout->addWidget(buttons.box);
        lvClick();
    }

private:
    [[nodiscard]] core::SimpleRecord* focused() { return list_->focused(); }

    void lvClick()
    {
        const core::SimpleRecord* const record = focused();
        const int role = record ? record->asInt(contracts::kSignatureRole) : 0;
        if (role == 0)
            return;
        rgType_.button(std::max(providers::choiceOf(SignerRole{role}), 0))->setChecked(true);
    }

    [[nodiscard]] SignerRole chosenRole() const { return providers::kChoosableRoles[rgType_.checkedId()]; }

    void applyRole()
    {
        core::SimpleRecord* const record = focused();
        if (!record || record->asInt(contracts::kSignatureRole) == 0)
            return;
        const int role = static_cast<int>(chosenRole());
        record->add(contracts::kSignatureRole, std::to_string(role));
        list_->refreshFocused();
    }

    [[nodiscard]] bool defaultTaken() const
    {
        for (const core::SimpleRecord& record : signatures_) {
            if (record.asString(kDefault) == "1")
                return true;
        }
        return false;
    }

    void addSignature()
    {
        const auto chosen = editProfile({}, defaultTaken());
        // Only the first signature of a name is ever used, so a second one, or one without a name, would be dead.
        if (!chosen || chosen->name.isEmpty())
            return;
        if (list_->lists(chosen->name))
            return wxf::wxfWinErrorMessage("Дублирование имени ключа"_win);

        core::SimpleRecord record;
        record.add(contracts::kSignatureName, ui::toDos(chosen->name));
        record.add(kProfile, ui::toDos(chosen->profile));
        record.add(kDefault, chosen->isDefault ? "1" : "0");
        record.add(contracts::kSignatureRole, std::to_string(static_cast<int>(chosenRole())));
        list_->append(std::move(record));
    }

    void removeSignature() { list_->removeFocused(); }

    void remember()
    {
        if (providers::storeSection(kKeySection, signatures_))
            accept();
    }

    // Saves the bank alone: what was done to the signatures and not remembered is dropped.
    void saveBankSubject()
    {
        if (bank_.empty())
            bank_.add({});
        bank_.begin()->add(kBankSubject, ui::toDos(edBankCert->text()));
        if (providers::storeSection(kBankSection, bank_))
            accept();
    }

    core::SimpleSection signatures_;
    std::optional<providers::SignatureTree> list_;
    core::SimpleSection bank_;
    QTreeWidget* lv;
    QLineEdit* edBankCert;
    QButtonGroup rgType_;
};

}  // namespace

void editSettings(const WinText& caption, QWidget* mainWindow)
{
    QWidget* const above = ui::dialogParent();
    TSet_CPR(above ? above : mainWindow, caption, providers::maySaveSettings()).exec();
}

}  // namespace sealdelta
