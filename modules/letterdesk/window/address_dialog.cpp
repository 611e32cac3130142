/*
 * Moves correspondents from the address book on the left to the letter's recipients on the right.
 * Each list shows one of the two vectors row for row, so a row number is also the index into its
 * vector. The book never changes; add() and remove() change chosen_ and sList_ together, and the
 * caller reads chosen() once the dialog has been accepted.
 */
#include "modules/letterdesk/window/address_dialog.h"

#include "platform/ui/dialog_buttons.h"
#include "platform/ui/help.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QToolButton>

namespace letterdesk {
namespace {

constexpr int kHelpTopic = 181;

QListWidget* makeList(const char* name, const Correspondents& correspondents)
{
    auto* list = new QListWidget;
    list->setObjectName(name);
    for (const Correspondent& correspondent : correspondents)
        list->addItem(ui::toQString(correspondent.name));
    // Gives the arrows a row to act on from the start; in an empty list the current row stays -1.
    list->setCurrentRow(0);
    return list;
}

QToolButton* makeArrow(const QString& caption, std::string_view picture)
{
    auto* button = new QToolButton;
    button->setText(caption);
    button->setToolTip(caption);
    button->setIcon(ui::icon(picture));
    return button;
}

}  // namespace

// book_ and chosen_ are declared before the lists, so they are filled by the time makeList() reads
// them.
TAddrSelect::TAddrSelect(Correspondents book, Correspondents chosen, QWidget* parent)
    : QDialog(parent), book_(std::move(book)), chosen_(std::move(chosen)), aList_(makeList("aList", book_)),
      sList_(makeList("sList", chosen_))
{
    setWindowTitle("Список адресатов");
    ui::setHelpTopic(*this, kHelpTopic);
    QToolButton* addButton = makeArrow("Добавить", "next");
    QToolButton* removeButton = makeArrow("Убрать", "previous");
    connect(addButton, &QToolButton::clicked, this, &TAddrSelect::add);
    connect(aList_, &QListWidget::itemDoubleClicked, this, &TAddrSelect::add);
    connect(removeButton, &QToolButton::clicked, this, &TAddrSelect::remove);
    connect(sList_, &QListWidget::itemDoubleClicked, this, &TAddrSelect::remove);

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(addButton);
    arrows->addWidget(removeButton);
    arrows->addStretch();

    auto* lists = new QHBoxLayout;
    lists->addWidget(aList_);
    lists->addLayout(arrows);
    lists->addWidget(sList_);

    auto* column = new QVBoxLayout(this);
    column->addLayout(lists);
    column->addWidget(ui::makeButtons(*this, "OK"));
}

void TAddrSelect::add()
{
    if (const int row = aList_->currentRow(); row >= 0) {
        // The book keeps its entry, so adding the same row twice gives two recipients.
        chosen_.push_back(book_[row]);
        sList_->addItem(aList_->item(row)->text());
        sList_->setCurrentRow(sList_->count() - 1);
    }
}

void TAddrSelect::remove()
{
    if (const int row = sList_->currentRow(); row >= 0) {
        chosen_.erase(chosen_.begin() + row);
        // takeItem() hands the item over to the caller, who must delete it.
        delete sList_->takeItem(row);
    }
}

}  // namespace letterdesk
