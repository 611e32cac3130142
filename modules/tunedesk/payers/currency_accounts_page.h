#pragma once

#include "modules/tunedesk/payers/payer_book.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace tunedesk {

class ValueList;

/// The current and special accounts of the current payer, one currency at a time.
class CurrencyAccountsPage : public QWidget {
public:
    CurrencyAccountsPage(PayerBook& book, const Currencies& currencies);

    void load();

    /// Takes in a special account whose field the user has not left yet.
    void store();

private:
    struct SpecialField {
        const PayerList* list;
        QLineEdit* input;
    };

    [[nodiscard]] QLayout* makeSpecialFields();
    [[nodiscard]] const Currency* selected() const;
    void listCurrencies(const Currency* toSelect);
    void showCurrency();
    void leave(const SpecialField& field);
    [[nodiscard]] bool hasKnownCurrency(const std::string& account);

    PayerBook& book_;
    const Currencies& currencies_;
    std::vector<const Currency*> listed_;
    std::vector<SpecialField> specials_;
    QListWidget* currencyList_;
    QCheckBox* showAll_;
    ValueList* accounts_;
};

}  // namespace tunedesk
