/*
 * Shows a modal dialog that edits a FilterTask in place: document types on the left, the
 * conditions of the selected type on the right, sort keys below. A type counts as marked while its
 * entry owns a condition list, and the row in the list is the index into the entries. After each
 * change to marks or conditions the widgets are filled again from the task, so the task stays the
 * one source of truth. The sort boxes are the exception: they are copied back only on finishing
 * with Set.
 */
#include "documents/filters/filter_form.h"

#include "account/document_types.h"
#include "account/user.h"
#include "documents/filters/filter_task.h"
#include "documents/filters/select_condition.h"
#include "documents/quickview/colors.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/ui/dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/hot_keys.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace docdesk {
namespace {

constexpr int kHelpTopic = 120;
// The tree nests its items while the filter is a flat list, so each item carries its line's index
// in the filter under this role.
constexpr int kLineRole = Qt::UserRole;

class TFilterForm final : public QDialog {
public:
    TFilterForm(FilterTask& filter, bool received) : QDialog(ui::dialogParent()), filter_(filter), received_(received)
    {
        setWindowTitle("Фильтр");
        ui::setHelpTopic(*this, kHelpTopic);
        resize(760, 440);

        auto* panels = new QHBoxLayout;
        panels->addWidget(makeTypeList(), 2);
        panels->addWidget(makeConditionTree(), 3);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(panels, 1);
        layout->addWidget(makeSortBoxes());
        layout->addWidget(makeButtons());

        // The widgets must all exist by now: selecting a row runs showConditions, which uses the
        // tree and both edit buttons. The direct call after it covers an empty type list, where no
        // row change is signalled and the buttons still have to be disabled.
        showMarks();
        types_->setCurrentRow(0);
        showConditions(0);
        types_->setFocus();
    }

    [[nodiscard]] FilterChoice choice() const { return choice_; }

private:
    QWidget* makeTypeList()
    {
        types_ = new QListWidget;
        for (const FilterTask::Entry& entry : filter_.entries)
            types_->addItem(ui::toQString(account::getQueryName(entry.type)));

        types_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(types_, &QListWidget::customContextMenuRequested, this,
                [this](QPoint point) { toggleType(types_->indexAt(point).row()); });
        ui::addHotKey(*types_, ui::key::kInsert, [this] { toggleType(types_->currentRow()); });
        // A click on the check box arrives here after the box has already changed. toggleType
        // flips the entry to match, and showMarks then sets the box from the entry.
        connect(types_, &QListWidget::itemChanged, this,
                [this](QListWidgetItem* item) { toggleType(types_->row(item)); });
        connect(types_, &QListWidget::currentRowChanged, this, [this] { showConditions(0); });

        auto* group = new QGroupBox("Документы");
        (new QVBoxLayout(group))->addWidget(types_);
        return group;
    }

    QWidget* makeConditionTree()
    {
        tree_ = new QTreeWidget;
        tree_->setHeaderHidden(true);
        tree_->setRootIsDecorated(false);
        ui::addHotKey(*tree_, ui::key::kInsert, [this] { addCondition(); });
        ui::addHotKey(*tree_, ui::key::kDelete, [this] { removeCondition(); });
        // Items exist only while the selected type has conditions, so the pointer is not null
        // here. Swapping "и" and "или" moves no lines, so rewriting this one text is enough; other
        // lines are left as they are by toggleConnector.
        connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
            const int line = item->data(0, kLineRole).toInt();
            toggleConnector(*conditions(), line);
            item->setText(0, ui::toQString(describe(*conditions()->at(line))));
        });

        auto* group = new QGroupBox("Условия");
        auto* layout = new QVBoxLayout(group);
        auto* buttons = new QHBoxLayout;
        layout->addWidget(tree_);
        layout->addLayout(buttons);
        add_ = addEditButton(*buttons, "Добавить условие", "add", &TFilterForm::addCondition);
        remove_ = addEditButton(*buttons, "Удалить условие", "remove", &TFilterForm::removeCondition);
        buttons->addStretch();
        return group;
    }

    QPushButton* addEditButton(QLayout& row, const QString& caption, std::string_view icon, void (TFilterForm::*act)())
    {
        auto* button = new QPushButton(ui::icon(icon), caption);
        // Buttons in a QDialog are auto-default, so a focused edit button would take the Enter key
        // from the button that sets the filter.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, act);
        row.addWidget(button);
        return button;
    }

    QWidget* makeSortBoxes()
    {
        // When the file cannot be read, sortable_ stays empty and the boxes below are shown
        // disabled.
        if (core::SimpleTask file; file.readFile(account::remakePath("data\\sort.ini")))
            sortable_ = file.section("SORT");

        auto* group = new QGroupBox("Сортировка");
        auto* layout = new QHBoxLayout(group);
        // There is one box for each sort key that the task already holds, so box and key share
        // their position; finish relies on that.
        for (const core::SimpleRecord& chosen : filter_.sorting) {
            auto* box = sortBoxes_.emplace_back(new QComboBox);
            for (const core::SimpleRecord& sort : sortable_)
                box->addItem(ui::toQString(sort.asString("Name")), ui::toQString(sort.asString("Field")));
            // findData gives -1 for a field that is not on offer, and max turns that into 0, the
            // first entry.
            box->setCurrentIndex(std::max(box->findData(ui::toQString(chosen.asString("Field"))), 0));
            box->setEnabled(!sortable_.empty());
            layout->addWidget(box);
        }
        return group;
    }

    QWidget* makeButtons()
    {
        auto* buttons = new QDialogButtonBox;
        buttons->addButton("Сохранить", QDialogButtonBox::ResetRole)->setEnabled(false);
        buttons->addButton("Выбрать", QDialogButtonBox::ResetRole)->setEnabled(false);

        QPushButton* set = buttons->addButton("Установить", QDialogButtonBox::AcceptRole);
        set->setIcon(ui::icon("filter"));
        set->setDefault(true);
        // Two buttons have the accept role, so the box's accepted signal could not tell setting
        // from removing. Each is connected by its own click instead.
        connect(set, &QPushButton::clicked, this, [this] { finish(FilterChoice::Set); });

        QPushButton* remove = buttons->addButton("Снять", QDialogButtonBox::AcceptRole);
        remove->setIcon(ui::icon("filter-off"));
        connect(remove, &QPushButton::clicked, this, [this] { finish(FilterChoice::Remove); });

        buttons->addButton("Закрыть", QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        return buttons;
    }

    void finish(FilterChoice choice)
    {
        // The loop condition includes the choice, so removing the filter leaves the sort order
        // untouched. Box items were added in the order of sortable_, which makes the current index
        // the record's index too.
        for (std::size_t place = 0; choice == FilterChoice::Set && place < sortBoxes_.size(); ++place) {
            const core::SimpleRecord* chosen = sortable_.at(sortBoxes_[place]->currentIndex());
            filter_.sorting[place] = chosen ? *chosen : core::SimpleRecord();
        }
        // Closing the dialog by other means never gets here, so choice_ keeps Nothing, although
        // marks and conditions already changed remain changed.
        choice_ = choice;
        accept();
    }

    /// Those of the selected type; null unless it is marked.
    [[nodiscard]] core::LogFilter* conditions() const
    {
        const int row = types_->currentRow();
        return row < 0 ? nullptr : filter_.entries[row].conditions.get();
    }

    /// None when the user has cleared the selection.
    [[nodiscard]] std::optional<int> selectedLine() const
    {
        // Qt keeps a current item even after the selection is cleared, hence the second test.
        const QTreeWidgetItem* line = tree_->currentItem();
        if (!line || !line->isSelected())
            return std::nullopt;
        return line->data(0, kLineRole).toInt();
    }

    // Unmarking deletes the type's conditions, and marking again starts with a fresh list. The row
    // is negative when a right click misses the items or nothing is selected.
    void toggleType(int row)
    {
        if (row < 0)
            return;
        filter_.entries[row].toggle();
        // conditions() reads the current row, so the row has to be selected before the conditions
        // are shown. Toggling the row that is already current signals no change, which is why
        // showConditions is called explicitly below.
        types_->setCurrentRow(row);
        showMarks();
        showConditions(0);
    }

    void showMarks()
    {
        // Setting a check state emits itemChanged, which is connected to toggleType. Unblocked,
        // drawing the marks would flip them again.
        const QSignalBlocker quiet(types_);
        for (int row = 0; row < types_->count(); ++row) {
            const bool marked = filter_.entries[row].conditions != nullptr;
            types_->item(row)->setCheckState(marked ? Qt::Checked : Qt::Unchecked);
            types_->item(row)->setBackground(marked ? QBrush(kMarkedColor) : QBrush());
        }
    }

    // Rebuilds the tree and selects the line with the given index; an index that matches no line
    // selects nothing.
    void showConditions(int selected)
    {
        tree_->clear();
        const core::LogFilter* lines = conditions();
        add_->setEnabled(lines != nullptr);
        remove_->setEnabled(lines != nullptr);

        QTreeWidgetItem* parent = nullptr;
        for (int index = 0; lines && index < lines->getCount(); ++index) {
            const core::LogAtom& line = *lines->at(index);
            // A line of level 0 becomes a top item and the parent for what follows; any deeper
            // level goes directly below it. Levels 0, 1, 2, 0 give one item with two children and
            // then a second item. A nested line with nothing before it becomes a top item itself.
            auto* item = line.level > 0 && parent ? new QTreeWidgetItem(parent) : (parent = new QTreeWidgetItem(tree_));
            item->setText(0, ui::toQString(describe(line)));
            item->setData(0, kLineRole, index);
            if (index == selected)
                tree_->setCurrentItem(item);
        }
        tree_->expandAll();
    }

    void addCondition()
    {
        core::LogFilter* lines = conditions();
        const std::optional<int> line = lines && lines->empty() ? 0 : selectedLine();
        if (!lines || !line)
            return;
        if (auto condition = askCondition(lines->documentType(), received_))
            showConditions(insertCondition(*lines, *line, std::move(*condition)));
    }

    void removeCondition()
    {
        core::LogFilter* lines = conditions();
        // The button is enabled for connectors and the end line too; deleteCondition leaves those
        // alone and hands the same index back.
        if (const std::optional<int> line = selectedLine(); lines && line)
            showConditions(deleteCondition(*lines, *line));
    }

    FilterTask& filter_;
    bool received_;
    FilterChoice choice_ = FilterChoice::Nothing;
    core::SimpleSection sortable_;
    QListWidget* types_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    std::vector<QComboBox*> sortBoxes_;
};

}  // namespace

FilterChoice askFilter(FilterTask& filter, bool received)
{
    TFilterForm form(filter, received);
    form.exec();
    return form.choice();
}

}  // namespace docdesk
