/*
 * Edits a private copy of the signatures, which the owner fetches through signatures() when it
 * saves. Each record in the copy has one row in the list at the same index, and adding and
 * removing must keep the two in step, since a selected row is turned into a record by its index
 * alone. Changing pass phrases is left to the callbacks given at construction.
 */
#include "crypto/rsa/dialogs/signatures_page.h"

#include "contracts/crypto_module.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sealomega {
namespace {

using contracts::SignerRole;

// Serves both the choice of a role for a new signature and the icons of the listed ones, so an
// entry added here appears in both.
constexpr struct {
    SignerRole role;
    const char* caption;
    std::string_view icon;
} kRoles[] = {
    {SignerRole::First, "Первое лицо", "signer-first"},
    {SignerRole::Second, "Второе лицо", "signer-second"},
    {SignerRole::Operator, "Оператор", "user"},
};

}  // namespace

SignaturesPage::SignaturesPage(const core::SimpleSection& stored, Actions actions)
    : actions_(std::move(actions)), list_(new QTreeWidget), name_(new QLineEdit), role_(new QButtonGroup(this))
{
    list_->setHeaderLabel("Наименование");
    list_->setRootIsDecorated(false);
    for (const core::SimpleRecord& signature : stored) {
        if (!signature.empty())  // the record that stands in for none
            list(signatures_.add(signature));
    }

    auto* side = new QVBoxLayout;
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(side);
    side->addWidget(new QLabel("Наименование подписи"));
    side->addWidget(name_);
    side->addWidget(makeRoleBox());
    side->addLayout(makeButtons());
}

QWidget* SignaturesPage::makeRoleBox()
{
    auto* box = new QGroupBox("Вид подписи");
    auto* layout = new QVBoxLayout(box);
    for (const auto& [role, caption, icon] : kRoles) {
        auto* check = new QCheckBox(caption);
        check->setIcon(ui::icon(icon));
        check->setChecked(role == SignerRole::First);
        // A button group is exclusive by default, so these check boxes behave like radio buttons
        // and one stays checked. The id is the value of the role, which add() stores from
        // checkedId().
        role_->addButton(check, static_cast<int>(role));
        layout->addWidget(check);
    }
    return box;
}

QLayout* SignaturesPage::makeButtons()
{
    const auto button = [this](std::string_view icon, const QString& caption, void (SignaturesPage::*action)()) {
        auto* made = new QPushButton(ui::icon(icon), caption);
        // In a dialog a push button is auto-default, and would take the Enter key from the
        // confirming button while it has the focus.
        made->setAutoDefault(false);
        connect(made, &QPushButton::clicked, this, action);
        return made;
    };
    auto* layout = new QVBoxLayout;
    layout->addWidget(button("add", "Добавить подпись", &SignaturesPage::add));
    layout->addWidget(button("remove", "Удалить подпись", &SignaturesPage::remove));
    layout->addStretch();

    auto* all = new QToolButton;
    all->setIcon(ui::icon("users"));
    all->setText("Сменить пароли");
    all->setToolTip(all->text());
    // Calls the owner directly, for this action needs no selected signature.
    connect(all, &QToolButton::clicked, this, actions_.changeAllPassPhrases);

    auto* passwords = new QHBoxLayout;
    passwords->addWidget(button("key", "Сменить пароль", &SignaturesPage::changePassPhrase));
    passwords->addWidget(all);
    layout->addLayout(passwords);
    return layout;
}

// Creating the item with the list as its parent appends it as the last row. A role that is not in
// kRoles leaves the row without icon and tooltip.
void SignaturesPage::list(const core::SimpleRecord& signature)
{
    auto* item = new QTreeWidgetItem(list_, {ui::toQString(signature.asString(contracts::kSignatureName))});
    for (const auto& [role, caption, icon] : kRoles) {
        if (role == SignerRole{signature.asInt(contracts::kSignatureRole)}) {
            item->setIcon(0, ui::icon(icon));
            item->setToolTip(0, caption);
        }
    }
}

// An empty name adds nothing. The record is filled before list() is called, because the row is
// made from its fields.
void SignaturesPage::add()
{
    if (name_->text().isEmpty())
        return;
    core::SimpleRecord& signature = signatures_.add();
    signature.add(contracts::kSignatureName, ui::toDos(name_->text()));
    signature.add(contracts::kSignatureRole, role_->checkedId());
    list(signature);
}

// Record and row go together. If the second of three is removed, the third moves to index 1 in
// both; dropping only one of them would make later selections point at the wrong record.
void SignaturesPage::remove()
{
    const int index = selected();
    if (!signatures_.goTo(index))
        return;
    signatures_.del();
    delete list_->topLevelItem(index);
}

void SignaturesPage::changePassPhrase()
{
    if (signatures_.empty())
        return;
    // With signatures listed but none selected, the callback still runs, with an empty name, and
    // decides what to do.
    const core::SimpleRecord* signature = signatures_.at(selected());
    actions_.changePassPhrase(signature ? signature->asString(contracts::kSignatureName) : "");
}

int SignaturesPage::selected() const
{
    // value(0) gives a null pointer for an empty selection, and the index of a null item is -1.
    return list_->indexOfTopLevelItem(list_->selectedItems().value(0));
}

}  // namespace sealomega
