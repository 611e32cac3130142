#pragma once

#include "modules/letterdesk/address_book.h"

#include <QDialog>

class QListWidget;

namespace letterdesk {

/// Chooses a letter's recipients from the address book.
class TAddrSelect : public QDialog {
public:
    TAddrSelect(Correspondents book, Correspondents chosen, QWidget* parent);

    [[nodiscard]] const Correspondents& chosen() const { return chosen_; }

private:
    void add();
    void remove();

    const Correspondents book_;
    Correspondents chosen_;
    QListWidget* aList_;
    QListWidget* sList_;
};

}  // namespace letterdesk
