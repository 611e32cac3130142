#include "modules/tunedesk/payers/value_list.h"

#include "modules/tunedesk/common/help_topics.h"
#include "modules/tunedesk/common/settings_dialog.h"
#include "modules/tunedesk/payers/payer_book.h"
#include "platform/ui/help.h"
#include "platform/ui/hot_keys.h"
#include "platform/ui/text.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace tunedesk {
namespace {

constexpr int kNumberLength = 9;

}  // namespace

ValueList::ValueList(PayerBook& book, const PayerList& list, int length, const QString& addCaption,
                     const QString& deleteCaption)
    : book_(book), list_(list), items_(new QListWidget), input_(new QLineEdit)
{
    setObjectName(ui::toQString(list.section));
    input_->setMaxLength(length);
    // Two digits wider than the longest value, so that a full number fits.
    input_->setMinimumWidth(fontMetrics().horizontalAdvance(QString(length + 2, '0')));
    QBoxLayout* layout = column({items_});
    layout->addLayout(row({input_, makeButton(addCaption, [this] { addTyped(); }),
                           makeButton(deleteCaption, [this] { deleteSelected(); })}));
    layout->setContentsMargins({});
    setLayout(layout);
}

void ValueList::showValues(const std::vector<std::string>& values)
{
    items_->clear();
    for (const std::string& value : values)
        items_->addItem(ui::toQString(value));
}

void ValueList::addTyped()
{
    const std::string value = ui::toDos(input_->text().trimmed());
    if (value.empty() || !admits(value))
        return;
    book_.add(list_, value);
    items_->addItem(ui::toQString(value));
    input_->clear();
    added(value);
}

void ValueList::deleteSelected()
{
    if (const QListWidgetItem* item = items_->selectedItems().value(0)) {
        book_.remove(list_, ui::toDos(item->text()));
        // Deleting the item also takes it off the widget, so its text has to be read first.
        delete item;
    }
}

void chooseNumber(PayerBook& book, const PayerList& list, QLineEdit& field, const QString& caption)
{
    QDialog dialog(field.window());
    dialog.setWindowTitle(caption);
    ui::setHelpTopic(dialog, help::kNumberList);
    auto* numbers = new ValueList(book, list, kNumberLength, "Добавить", "Удалить");
    QListWidget& items = numbers->items();
    items.setSortingEnabled(true);
    numbers->showValues(book.values(list));
    // A number not yet listed goes to the input, ready for the add button.
    if (QListWidgetItem* same = items.findItems(field.text(), Qt::MatchExactly).value(0))
        items.setCurrentItem(same);
    else
        numbers->input().setText(field.text());

    // Escape accepts as the button does, so it takes a number too.
    const auto close = [&dialog] { dialog.accept(); };
    QBoxLayout* layout = column({numbers});
    layout->addLayout(row({nullptr, makeButton("Закрыть", close)}));
    dialog.setLayout(layout);
    ui::addHotKey(dialog, ui::key::kEscape, close);

    if (dialog.exec() != QDialog::Accepted)
        return;
    // With nothing selected the first number is taken; an empty list gives null and the field
    // keeps its text.
    if (const QListWidgetItem* chosen = items.selectedItems().value(0, items.item(0)))
        field.setText(chosen->text());
}

}  // namespace tunedesk
