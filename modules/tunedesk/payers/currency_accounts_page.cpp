/*
 * Shows a payer's accounts for the currency selected in a list and writes the special ones back to
 * the book. listCurrencies rebuilds the list and ends in showCurrency, which fills the right side
 * from the book. A special account is stored when its field is left, or by store when the dialog
 * needs the values sooner. The page keeps references to the book and the currencies, and both must
 * outlive it.
 */
#include "modules/tunedesk/payers/currency_accounts_page.h"

#include "modules/tunedesk/common/settings_dialog.h"
#include "modules/tunedesk/payers/value_list.h"
#include "platform/ui/text.h"
#include "shell/controls/exit_check.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpressionValidator>

namespace tunedesk {

CurrencyAccountsPage::CurrencyAccountsPage(PayerBook& book, const Currencies& currencies)
    : book_(book), currencies_(currencies), currencyList_(new QListWidget),
      showAll_(new QCheckBox("Показывать все валюты")),
      accounts_(new ValueList(book, kCurrencyAccounts, kAccountLength, "Добавить счет", "Удалить счет"))
{
    currencyList_->setObjectName("vList");
    connect(currencyList_, &QListWidget::currentRowChanged, this, [this] { showCurrency(); });
    // The pointer from selected() leads into currencies_, not into the list, so it survives the
    // rebuilding of the list.
    connect(showAll_, &QCheckBox::toggled, this, [this] { listCurrencies(selected()); });

    accounts_->input().setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
    accounts_->admits = [this](const std::string& account) { return hasKnownCurrency(account); };
    // A new account may be the first in its currency, so the list is rebuilt to show that
    // currency, and selects it.
    accounts_->added = [this](const std::string& account) { listCurrencies(currencyOf(account, currencies_)); };

    QBoxLayout* right = column({new QLabel("Текущие счета"), accounts_});
    right->addLayout(makeSpecialFields());
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(column({new QLabel("Валюта"), currencyList_, showAll_}), 1);
    layout->addLayout(right, 2);
}

// Makes one field for each kind of account that a payer has once per currency, and records the
// pair in specials_. The other methods loop over specials_, so a further kind needs just a line in
// this table.
QLayout* CurrencyAccountsPage::makeSpecialFields()
{
    const std::pair<const PayerList*, const char*> captions[] = {
        {&kTransitAccounts, "Транзитный счет"},
        {&kSpecialTransitAccounts, "Спец.транзитный счет"},
        {&kSaleAccounts, "Счет обязательной продажи"},
        {&kDepositAccounts, "Счет для депонирования"},
    };
    auto* form = new QFormLayout;
    for (const auto& [list, caption] : captions) {
        const SpecialField field = specials_.emplace_back(SpecialField{list, new QLineEdit(this)});
        field.input->setObjectName(ui::toQString(list->key));
        field.input->setMaxLength(kAccountLength);
        form->addRow(caption, field.input);
        // The handler returns true whatever was typed, so the check itself never refuses. It holds
        // its own copy of the pair, because specials_ may move its elements as it grows.
        controls::checkOnExit(*field.input, [this, field] { return leave(field), true; });
    }
    return form;
}

void CurrencyAccountsPage::load()
{
    listCurrencies(nullptr);
}

// Misfiled accounts are kept here, unlike in leave for most kinds. The list is not rebuilt either:
// a caller that wants to see the effect must call load.
void CurrencyAccountsPage::store()
{
    if (const Currency* currency = selected()) {
        for (const auto& [list, input] : specials_)
            book_.setSpecialAccount(*list, *currency, ui::toDos(input->text()), PayerBook::Misfiled::Keep);
    }
}

// Row n of the widget and listed_[n] are the same currency. Null means that no row is selected, as
// when the payer has no accounts in a known currency and not all currencies are shown.
const Currency* CurrencyAccountsPage::selected() const
{
    const int index = currencyList_->currentRow();
    return index < 0 ? nullptr : listed_[index];
}

/// Selects the first currency when the one asked for is not listed.
void CurrencyAccountsPage::listCurrencies(const Currency* toSelect)
{
    // With signals on, clearing the list and selecting rows would refresh the fields from a
    // half-built list. The call of showCurrency at the end does it once instead.
    const QSignalBlocker quiet(currencyList_);
    currencyList_->clear();
    listed_.clear();
    for (const Currency& currency : currencies_) {
        if (!showAll_->isChecked() && !book_.usesCurrency(currency))
            continue;
        listed_.push_back(&currency);
        currencyList_->addItem(ui::toQString(currency.letters + " - " + currency.name));
        // The first row is selected provisionally, and the one asked for takes over if it turns up
        // later.
        if (listed_.size() == 1 || &currency == toSelect)
            currencyList_->setCurrentRow(currencyList_->count() - 1);
    }
    showCurrency();
}

void CurrencyAccountsPage::showCurrency()
{
    const Currency* currency = selected();
    const auto accountsOf = [&](const PayerList& list) {
        return currency ? book_.accountsIn(list, *currency) : std::vector<std::string>();
    };
    accounts_->showValues(accountsOf(kCurrencyAccounts));
    for (const auto& [list, input] : specials_) {
        const std::vector<std::string> accounts = accountsOf(*list);
        input->setText(accounts.empty() ? QString() : ui::toQString(accounts.front()));
        // Without a currency there is nothing to file an account under, so the fields are locked.
        input->setEnabled(currency != nullptr);
    }
}

// Stores the field, then follows the digits typed. If 840 is selected and the account holds 978,
// the page moves to 978, where the account now shows. An emptied field or unknown digits keep the
// current currency, unless that was its last account and it drops out of the list.
void CurrencyAccountsPage::leave(const SpecialField& field)
{
    const Currency* currency = selected();
    if (!currency)
        return;
    const std::string account = ui::toDos(field.input->text());
    const bool replaces = field.list != &kSpecialTransitAccounts;
    book_.setSpecialAccount(*field.list, *currency, account,
                            replaces ? PayerBook::Misfiled::Delete : PayerBook::Misfiled::Keep);
    const Currency* own = currencyOf(account, currencies_);
    listCurrencies(own ? own : currency);
}

bool CurrencyAccountsPage::hasKnownCurrency(const std::string& account)
{
    if (currencyOf(account, currencies_))
        return true;
    // The title of the message is the three digits that were not found; it is empty for an account
    // of fewer than eight characters.
    QMessageBox::critical(this, ui::toQString(currencyNumberOf(account)), "Не найдена валюта счета!");
    return false;
}

}  // namespace tunedesk
