/*
 * Shows a modal window with one two-column list, which two buttons fill in turn: with components
 * and their versions, or with patches and their IDs. Both views run the same way: reset() empties
 * the list and names the second column, addRow() appends the records, and finish() settles the row
 * count, the current cell and the width. The files are read again at each press, so nothing is
 * kept from one view to the next.
 */
#include "shell/dialogs/version_info.h"

#include "platform/ui/dialog.h"
#include "platform/ui/text.h"
#include "shell/dialogs/buttons.h"
#include "shell/user_files.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace shell {
namespace {

class TVersionInfo : public QDialog {
public:
    TVersionInfo() : QDialog(ui::dialogParent())
    {
        setWindowTitle("Информация о системе");
        resize(460, 380);
        list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list_->setSelectionMode(QAbstractItemView::NoSelection);
        list_->verticalHeader()->hide();
        list_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        list_->horizontalHeader()->setMinimumSectionSize(115);
        list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        list_->setWordWrap(false);

        auto* buttons = new QHBoxLayout;
        QPushButton* modules = addView(*buttons, "Модули", &TVersionInfo::showModules);
        addView(*buttons, "Патчи", &TVersionInfo::showPatches);
        buttons->addStretch();
        addButton(*buttons, "Отменить", [this] { reject(); });

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(list_);
        layout->addLayout(buttons);
        // A click from code both checks the button and runs its handler, so the window opens with
        // the modules already listed.
        modules->click();
    }

private:
    // Checkable, auto-exclusive buttons under one parent behave like radio buttons: pressing one
    // releases the other, and the pressed one shows which view is open.
    QPushButton* addView(QBoxLayout& buttons, const QString& caption, void (TVersionInfo::*fill)())
    {
        auto* button = addButton(buttons, caption, [this, fill] { (this->*fill)(); });
        button->setCheckable(true);
        button->setAutoExclusive(true);
        return button;
    }

    void showModules()
    {
        reset("Версия");
        for (const core::SimpleSection& group : readInstallationFile(kVersionFile)) {
            if (group.empty())
                continue;
            // A blank row parts the groups; the first group listed gets none above it.
            if (list_->rowCount() > 0)
                addRow({}, {});
            // Just the group's first record is read. Its "Name" becomes the bold heading, and its
            // other keys are listed as components with their versions.
            const core::SimpleRecord& components = *group.at(0);
            QFont bold = font();
            bold.setBold(true);
            addRow(components.asString("Name"), {})->setFont(bold);
            for (const auto& [component, version] : components) {
                if (component != "Name")
                    addRow(component, version);
            }
        }
        finish();
    }

    void showPatches()
    {
        reset("ID");
        const core::SimpleTask patches = readInstallationFile("DATA\\cv_pch.dat");
        // The file has the ID as the key and the title as the value, so the two change places for
        // the list.
        for (const auto& [id, title] : patches.record("Patches"))
            addRow(title, id);
        finish();
    }

    /// Nothing is chosen here, so no cell carries the focus frame, which would look like a choice.
    void finish()
    {
        // A view with no records keeps one row without any items, which is why widestText() tests
        // for a null item.
        list_->setRowCount(qMax(list_->rowCount(), 1));
        list_->setCurrentCell(-1, -1);
        // A bank's file may hold long titles and versions: the window grows so that each shows whole.
        list_->setMinimumWidth(widestText(0) + widestText(1) + 2 * list_->frameWidth() +
                               list_->verticalScrollBar()->sizeHint().width());
    }

    // Each text is measured in its own item's font, because the bold headings may need more room.
    // Texts 90 and 120 pixels wide give 120 + 16 = 136; a column without items gives 16.
    int widestText(int column) const
    {
        constexpr int kCellPadding = 16;
        int widest = 0;
        for (int row = 0; row < list_->rowCount(); ++row) {
            if (const QTableWidgetItem* item = list_->item(row, column))
                widest = std::max(widest, QFontMetrics(item->font()).horizontalAdvance(item->text()));
        }
        return widest + kCellPadding;
    }

    void reset(const QString& secondTitle)
    {
        // Dropping the rows also deletes their items, so no bold heading is carried into the next
        // view.
        list_->setRowCount(0);
        list_->setHorizontalHeaderLabels({"Название", secondTitle});
    }

    // Gives back the first cell, so that a caller can change its look as showModules() does for
    // headings. The list owns both items.
    QTableWidgetItem* addRow(std::string_view first, std::string_view second)
    {
        const int row = list_->rowCount();
        list_->insertRow(row);
        list_->setItem(row, 0, new QTableWidgetItem(ui::toQString(first)));
        list_->setItem(row, 1, new QTableWidgetItem(ui::toQString(second)));
        return list_->item(row, 0);
    }

    QTableWidget* list_ = new QTableWidget(0, 2);
};

}  // namespace

void showVersionInfo()
{
    TVersionInfo().exec();
}

}  // namespace shell
