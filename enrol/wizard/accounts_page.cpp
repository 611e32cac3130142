/*
 * Lets the user build the organisation's list of accounts, checking each number before it enters
 * the module's table. The field and both buttons act on module_.mdAcc, and the grid follows
 * through the rows model without being told. What counts as listed, empty or current depends on
 * the filter that onShow() sets and onHide() lifts.
 */
#include "enrol/wizard/accounts_page.h"

#include "enrol/shared/rows_model.h"
#include "enrol/wizard/data_module.h"
#include "platform/ui/text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace enrolwizard {
namespace {

constexpr qsizetype kAccountLength = 20;

QColor foreignCurrency()
{
    return QColor(0, 128, 0);
}

}  // namespace

// Checks the length and the duplicates only; that the characters are digits is left to the field's
// input mask.
std::optional<QString> addAccount(Tdm& module, const QString& typed)
{
    QString account = typed;
    account.remove(' ');
    if (account.size() != kAccountLength)
        return "Длина счета должна равняться 20-ти знакам";
    const WinText number = ui::toWin(account);
    // size() and at() cover the rows that the filter shows, so an equal number in a hidden row is
    // not refused.
    for (int line = 0; line < module.mdAcc.size(); ++line)
        if (module.mdAcc.at(line).account == number)
            return "Дублирование счета";
    module.mdAcc.append({.account = number, .orgId = module.orgId()});
    // Unposted, the row would stay in editing, shown whatever the filter says, and a cancel()
    // would take it away.
    module.mdAcc.post();
    return std::nullopt;
}

TfrStep3::TfrStep3(Tdm& module) : module_(module)
{
    setObjectName("TfrStep3");
    auto* group = new QGroupBox("Счета", this);
    auto* layout = new QGridLayout(group);
    meAcc_ = new QLineEdit(group);
    meAcc_->setObjectName("meAcc");
    // Groups of 5, 3, 1 and 11 make twenty digits; the three spaces between them come along in
    // text() and are removed by addAccount(). A `0` permits a digit without requiring one, so a
    // short number gets through to the length check.
    meAcc_->setInputMask("00000 000 0 00000000000;_");
    auto* addButton = new QPushButton("Добавить", group);
    addButton->setObjectName("BitBtn1");
    auto* removeButton = new QPushButton("Удалить", group);
    removeButton->setObjectName("BitBtn2");
    grid_ = new QTableView(group);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    layout->addWidget(meAcc_, 0, 0);
    layout->addWidget(addButton, 0, 1);
    layout->addWidget(grid_, 1, 0, 2, 1);
    layout->addWidget(removeButton, 1, 1, Qt::AlignTop);
    body().addWidget(group);

    model_ = enrol::rowsModel<Account>(
        module_.mdAcc, {{"Счет", [](const Account& row) { return ui::toQString(row.account); },
                         [](const Account& row, int role) {
                             // Answers the text colour alone, and only for rows where rur() is
                             // false; an empty QVariant leaves the rest to the grid's defaults.
                             return role == Qt::ForegroundRole && !row.rur() ? QVariant(foreignCurrency()) : QVariant();
                         }}});
    enrol::showRows(*grid_, *model_);
    connect(addButton, &QPushButton::clicked, this, [this] { add(); });
    connect(meAcc_, &QLineEdit::returnPressed, this, [this] { add(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { remove(); });
}

// Defined here because the header only declares RowsModel, and unique_ptr needs the whole type to
// delete it.
TfrStep3::~TfrStep3() = default;

void TfrStep3::add()
{
    const auto refusal = addAccount(module_, meAcc_->text());
    // No refusal gives an empty string, which clears the message of an earlier attempt.
    setStatus(refusal.value_or(QString()));
    meAcc_->setFocus();
}

void TfrStep3::remove()
{
    // The current row is the line selected in the grid; with none, nothing happens.
    module_.mdAcc.removeCurrent();
}

Outcome TfrStep3::forwardStep()
{
    // Counts the rows shown, so accounts hidden by the filter do not let the user go on.
    if (module_.mdAcc.empty()) {
        setStatus("Необходимо ввести хотя бы один счет");
        return Outcome::Stay;
    }
    setStatus({});
    return Outcome::Next;
}

Outcome TfrStep3::backStep()
{
    setStatus({});
    return Outcome::Back;
}

Outcome TfrStep3::onShow()
{
    module_.filterAccountsOfOrganisation(true);
    return Outcome::Stay;
}

void TfrStep3::onHide()
{
    module_.filterAccountsOfOrganisation(false);
}

void TfrStep3::focusFirst()
{
    meAcc_->setFocus();
}

}  // namespace enrolwizard
