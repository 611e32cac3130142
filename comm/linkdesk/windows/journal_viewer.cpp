/*
 * Shows the journal table in a dialog, coloured by record kind, and lets the user filter it and
 * delete marked records. showJournal takes the lock, opens the journal and owns the marks; the
 * dialog keeps pointers to them, and its marker, columns and filter all read the record on which
 * the journal currently stands. After a change of filter or a deletion the table box is told to
 * rebuild itself.
 */
#include "comm/linkdesk/windows/journal_viewer.h"

#include "account/document_types.h"
#include "comm/linkdesk/journal/journal_thinning.h"
#include "comm/linkdesk/windows/journal_filter_dialog.h"
#include "contracts/document_lists.h"
#include "kernel/data/tables/markers/marker.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dos_colors.h"
#include "platform/ui/help.h"
#include "platform/ui/icons.h"
#include "view/messages.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace linkdesk {
namespace {

constexpr int kHelpTopic = 142;

using account::JournalRecord;
using account::ProtTable;
namespace column = account::journal_column;

struct KindLook {
    std::string_view caption;
    int red, green, blue;
};

// The record's kind is the index, so the order matters: kind 2 shows "Передано" on 255, 255, 191.
constexpr KindLook kKindLooks[] = {
    {"-Начало-"_dos, 191, 255, 191}, {"-Удалено-"_dos, 191, 191, 255}, {"Передано"_dos, 255, 255, 191},
    {"Принято"_dos, 191, 255, 255},  {"Старт"_dos, 255, 255, 255},     {"Завершение"_dos, 255, 255, 255},
};

/// Null for an unknown kind.
const KindLook* lookOf(const JournalRecord& record)
{
    // As an unsigned number a negative kind becomes huge, so the one comparison below rejects it
    // too.
    const auto kind = static_cast<std::size_t>(record.kind);
    return kind < std::size(kKindLooks) ? &kKindLooks[kind] : nullptr;
}

std::string captionOf(const JournalRecord& record)
{
    return std::string(lookOf(record) ? lookOf(record)->caption : "???");
}

std::string timeOf(const JournalRecord& record)
{
    return record.time._ttos();
}

std::string typeNameOf(const JournalRecord& record)
{
    // Type 0 means no document type and leaves the cell empty, without a lookup.
    return record.type == 0 ? ""
                            : account::getQueryName(account::getTypeByID(account::getIDByType(record.type, false)));
}

/// Claims every row, so as to colour it by its kind; the rows that the user has marked keep the usual look.
class ProtMarker : public core::TCollectionMarker {
public:
    explicit ProtMarker(ProtTable& journal, core::MarkedPositions& marked)
        : TCollectionMarker(journal, &marked), journal_(journal)
    {}

    // Being true for all rows, this makes the table ask getColor for each; whether the user marked
    // a row must be asked of the base class by its qualified name.
    bool isMark() override { return true; }

    core::MarkColor getColor(core::ColorState state, core::MarkColor fallback) override
    {
        const KindLook* look = lookOf(journal_.record());
        // Unknown kinds fall back to the usual colours as well, since they have no look to take
        // one from.
        if (!look || TCollectionMarker::isMark())
            return TMarker::getColor(state, fallback);
        // ColorState is the index here: state 0 gets the kind's own colour, and at() throws for a
        // state beyond the four.
        const std::array colors{ui::packedColor(look->red, look->green, look->blue), ui::packedColor(0, 0, 0),
                                ui::packedColor(127, 127, 127), ui::packedColor(255, 255, 255)};
        return static_cast<core::MarkColor>(colors.at(static_cast<std::size_t>(state)));
    }

private:
    ProtTable& journal_;
};

class TProtocolDialog : public QDialog {
public:
    /// The journal may be null; otherwise it, like `marked`, outlives the dialog.
    TProtocolDialog(contracts::StdControlTable& controls, ProtTable* journal, core::MarkedPositions& marked,
                    bool mayDelete);

private:
    void addColumns();
    void filter();
    void deleteMarked();

    ProtTable* journal_;
    core::MarkedPositions& marked_;
    contracts::TableBox* box_ = nullptr;
};

TProtocolDialog::TProtocolDialog(contracts::StdControlTable& controls, ProtTable* journal,
                                 core::MarkedPositions& marked, bool mayDelete)
    : QDialog(ui::dialogParent()), journal_(journal), marked_(marked)
{
    setWindowTitle("Протокол приема/передачи");
    ui::setHelpTopic(*this, kHelpTopic);
    resize(fontMetrics().averageCharWidth() * 115, fontMetrics().height() * 30);

    auto* host = new QWidget;
    auto* panel = new QHBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(host, 1);
    layout->addLayout(panel);

    const auto addButton = [&](const QString& caption, std::string_view picture, bool enabled, auto action) {
        auto* button = new QPushButton(ui::icon(picture), caption);
        button->setEnabled(enabled);
        // Otherwise Enter in the dialog could press one of these buttons, "Удалить" among them.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        panel->addWidget(button);
    };
    addButton("Фильтр", "filter", journal != nullptr, &TProtocolDialog::filter);
    // Needs both an open journal and the lock that showJournal tried to take.
    addButton("Удалить", "delete", journal && mayDelete, &TProtocolDialog::deleteMarked);
    panel->addStretch();
    addButton("Закрыть", "close", true, &TProtocolDialog::reject);
    // Without a journal box_ stays null. That is harmless because the two buttons whose slots use
    // it are disabled, and "Закрыть" is left.
    if (!journal)
        return;

    box_ = &controls.createTableBox(*host, *journal);
    box_->addMarker(std::make_unique<ProtMarker>(*journal, marked), true);
    addColumns();
    // Goes to the last record and anchors the table at its bottom, so the end of the journal is in
    // view first.
    journal->getLast();
    box_->curTable(contracts::Anchor::Bottom);
    box_->widget().setFocus();
}

void TProtocolDialog::addColumns()
{
    // Makes a cell text from a function over the whole record. The field and table passed in are
    // ignored: the text comes from the journal's current record, which must be the row being
    // drawn.
    const auto computed = [this](std::string (*textOf)(const JournalRecord&)) -> contracts::CellText {
        return [journal = journal_, textOf](core::DField&, core::DTable&) { return textOf(journal->record()); };
    };
    box_->insertFieldCol(journal_->field(column::kKind), 12, "Действие"_dos, computed(captionOf));
    box_->insertFieldCol(journal_->field(column::kDate), 12, "Дата"_dos);
    box_->insertFieldCol(journal_->field(column::kTime), 10, "Время"_dos, computed(timeOf));
    box_->insertFieldCol(journal_->field(column::kBankId), 10, "ID");
    box_->insertFieldCol(journal_->field(column::kFile), 14, "Файл"_dos);
    box_->insertFieldCol(journal_->field(column::kType), 128, "Тип документа"_dos, computed(typeNameOf));
}

void TProtocolDialog::filter()
{
    // Static, so the dialog offers the last values even after the window was closed and opened
    // again. The callback below reads this same object and needs no capture for it.
    static JournalFilter lastFilter;
    const FilterAnswer answer = askJournalFilter(lastFilter);
    if (answer == FilterAnswer::Cancel)
        return;

    // Stays empty for Remove, and handing over the empty callback is what takes the filter off.
    core::FilterCallback admits;
    if (answer == FilterAnswer::Set)
        admits = [journal = journal_](core::DTable&) { return lastFilter.admits(journal->record()); };
    journal_->setFilterHandle(std::move(admits));
    box_->newTable();
}

void TProtocolDialog::deleteMarked()
{
    if (marked_.getCount() == 0)
        return wxf::wxfErrorMessage("Нет отмеченных записей"_dos);

    // After a failure half way the marks would stand on other records, so they go in any case.
    thinJournal(*journal_, marked_);
    marked_.removeAll();
    box_->newTable();
}

}  // namespace

void showJournal(contracts::StdControlTable& controls)
{
    // Taken before the journal is opened and, being declared first, released last, after the
    // dialog and the journal are gone. If it was not obtained the journal can still be read, but
    // mayDelete is false.
    const account::UserLock use(account::LockSlot::JournalUse);
    const auto journal = account::Journal::open();
    // The window opens even after this error, with an empty area and "Закрыть" as its one working
    // button.
    if (!journal)
        wxf::wxfErrorMessage("Ошибка открытия протокола"_dos);
    // Declared before the dialog is made, as the dialog and its marker keep references to it.
    core::MarkedPositions marked;
    TProtocolDialog(controls, journal ? &journal->table() : nullptr, marked, static_cast<bool>(use)).exec();
}

}  // namespace linkdesk
