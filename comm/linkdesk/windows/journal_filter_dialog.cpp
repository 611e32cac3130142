/*
 * Edits a JournalFilter in a modal dialog with two optional date bounds and three kinds of record.
 * The buttons end the dialog with a FilterAnswer as its result code, and askJournalFilter copies
 * the fields back if that answer is Set. On Remove the caller's filter keeps its values, so they
 * can be offered again.
 */
#include "comm/linkdesk/windows/journal_filter_dialog.h"

#include "platform/ui/dialog.h"
#include "platform/ui/help.h"
#include "shell/controls/input_format.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace linkdesk {
namespace {

constexpr int kHelpTopic = 143;

QCheckBox* makeBox(const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption);
    box->setChecked(checked);
    return box;
}

// A tick and a date that form one end of the period. Both widgets are created without a parent;
// adding them to the dialog's layout gives them to the dialog, which then deletes them.
struct BoundRow {
    BoundRow(const QString& caption, const JournalFilter::Bound& bound) : on(makeBox(caption, bound.on))
    {
        date->setValue(DOS2WIN(bound.date._dtos()));
    }

    // The date is read even when the tick is off, so an unused bound still carries its date.
    [[nodiscard]] JournalFilter::Bound bound() const { return {on->isChecked(), core::OdbDate(date->value().bytes())}; }

    QCheckBox* on;
    controls::TInputFormat* date = new controls::TInputFormat(controls::InputFormatType::frmDate);
};

class TProtocolFilter : public QDialog {
public:
    explicit TProtocolFilter(const JournalFilter& filter);

    [[nodiscard]] JournalFilter filter() const
    {
        return {from_.bound(), to_.bound(), received_->isChecked(), sent_->isChecked(), service_->isChecked()};
    }

private:
    void answer(FilterAnswer choice);

    BoundRow from_;
    BoundRow to_;
    QCheckBox* received_;
    QCheckBox* sent_;
    QCheckBox* service_;
};

TProtocolFilter::TProtocolFilter(const JournalFilter& filter)
    : QDialog(ui::dialogParent()), from_("C", filter.from), to_("По", filter.to),
      received_(makeBox("Принятые документы", filter.received)), sent_(makeBox("Переданные документы", filter.sent)),
      service_(makeBox("Служебные записи", filter.service))
{
    setWindowTitle("Фильтр");
    ui::setHelpTopic(*this, kHelpTopic);
    auto* layout = new QFormLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (const BoundRow* row : {&from_, &to_})
        layout->addRow(row->on, row->date);
    for (QCheckBox* box : {received_, sent_, service_})
        layout->addRow(box);

    auto* buttons = new QDialogButtonBox;
    layout->addRow(buttons);
    const auto addButton = [&](const QString& caption, FilterAnswer choice) {
        QPushButton* button = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        // Enter presses the default button, which is the one for Set.
        button->setDefault(choice == FilterAnswer::Set);
        connect(button, &QPushButton::clicked, this, [this, choice] { answer(choice); });
    };
    addButton("Установить", FilterAnswer::Set);
    addButton("Снять", FilterAnswer::Remove);
    addButton("Отменить", FilterAnswer::Cancel);
}

void TProtocolFilter::answer(FilterAnswer choice)
{
    // Bad dates hold back Set alone; Remove and Cancel close regardless. Both dates are checked
    // whether ticked or not, and the second is not looked at if the first fails.
    if (choice != FilterAnswer::Set || (from_.date->validate() && to_.date->validate()))
        done(static_cast<int>(choice));
}

}  // namespace

FilterAnswer askJournalFilter(JournalFilter& filter)
{
    // Escape and the window's close button end the dialog with Rejected, which must therefore read
    // as Cancel.
    static_assert(FilterAnswer{QDialog::Rejected} == FilterAnswer::Cancel);
    TProtocolFilter dialog(filter);
    const FilterAnswer answer{dialog.exec()};
    if (answer == FilterAnswer::Set)
        filter = dialog.filter();
    return answer;
}

}  // namespace linkdesk
