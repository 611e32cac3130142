/*
 * Shows a table in a modal grid, with buttons and hot keys for choosing an index, searching and
 * jumping to either end. The dialog works on the caller's own table object, so a jump made here
 * moves that table, and an index chosen here is not set back when the window closes. A dBASE file
 * is shown the same way, through a table that is opened read-only and lives as long as the window.
 */
#include "shell/dialogs/table_viewer.h"

#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/share.h"
#include "kernel/data/tables/dbase/dbf_table.h"
#include "platform/os/format_text.h"
#include "platform/ui/help.h"
#include "platform/ui/hot_keys.h"
#include "platform/ui/icons.h"
#include "platform/ui/paths.h"
#include "platform/ui/text.h"
#include "shell/dialogs/buttons.h"
#include "shell/dialogs/grid_dialog.h"
#include "shell/user_files.h"
#include "view/messages.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace shell {
namespace {

constexpr int kViewerHelpTopic = 23;
constexpr int kIndexHelpTopic = 25;

class TIndexForm : public QDialog {
public:
    TIndexForm(QWidget& parent, const core::DTable& table) : QDialog(&parent)
    {
        setWindowTitle("Выбор индекса");
        ui::setHelpTopic(*this, kIndexHelpTopic);
        resize(251, 245);
        for (const std::string& title : table.getKeyNames())
            list_->addItem(ui::toQString(title));
        // The titles were added in the order of getKeyNames(), so a row number serves as the index
        // number, both here and in chosenKey().
        list_->setCurrentRow(table.getIndex());
        (new QVBoxLayout(this))->addWidget(list_);
        connect(list_, &QListWidget::doubleClicked, this, &QDialog::accept);
        ui::addHotKey(*this, ui::key::kEnter, [this] { accept(); });
    }

    // With no current row Qt gives -1, which becomes key 0; row 2 gives key 2.
    [[nodiscard]] int chosenKey() const { return qMax(list_->currentRow(), 0); }

private:
    QListWidget* list_ = new QListWidget;
};

class TForm5 : public GridDialog {
public:
    TForm5(std::string_view title, core::DTable& table, bool selectMode)
        : GridDialog(table), table_(table), title_(title)
    {
        resize(760, 480);
        ui::setHelpTopic(*this, kViewerHelpTopic);
        addButtons(selectMode);
        ui::addHotKey(*this, ui::key::f(5), [this] { chooseIndex(); });
        ui::addHotKey(*this, ui::key::f(7), [this] { searchOn(); });
        // The columns go in before readAnew() starts the grid on the table and sets the window
        // title.
        addColumns();
        readAnew();
    }

private:
    void addButtons(bool selectMode)
    {
        auto* row = new QHBoxLayout;
        column().addLayout(row);

        // These leave the keyboard with the grid.
        addButton(*row, "Индекс (F5)", [this] { chooseIndex(); })->setFocusPolicy(Qt::TabFocus);
        addButton(*row, "Поиск", [this] { search({}); })->setFocusPolicy(Qt::TabFocus);
        addButton(*row, "Найти следующую (F7)", [this] { searchOn(); })->setFocusPolicy(Qt::TabFocus);
        row->addStretch();
        row->addWidget(jumpButton("first", "К первой записи", &core::DTable::getFirstFilter));
        row->addWidget(jumpButton("last", "К последней записи", &core::DTable::getLastFilter));
        if (selectMode)
            addButton(*row, "Выбрать", [this] { choose(); })->setDefault(true);
        addButton(*row, "Закрыть", [this] { reject(); });
    }

    // The jump is a pointer to a DTable member, so one handler serves both ends. It moves the
    // table first and then has the grid follow the table's new position.
    QWidget* jumpButton(std::string_view picture, const QString& hint, bool (core::DTable::*jump)())
    {
        auto* button = new QToolButton;
        button->setIcon(ui::icon(picture));
        button->setToolTip(hint);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, jump] {
            (table_.*jump)();
            grid().curTable(contracts::Anchor::Bottom);
        });
        return button;
    }

    // The layout comes from an ini file beside the table and named after it. A record that names a
    // field the table lacks is skipped. The fallback to all fields depends on the section having
    // no records, not on how many columns were added, so a layout whose names all miss does not
    // bring it in.
    void addColumns()
    {
        const core::SimpleTask layout =
            core::readTask(core::setExtention(table_.getPath() + table_.getFileName(), "ini"));
        const core::SimpleSection& columns = layout.section("DBF_Def");
        for (const core::SimpleRecord& definition : columns) {
            if (core::DField* field = table_.hasField(definition.asString("Field")))
                grid().insertFieldCol(*field, definition.asInt("ViewSize"), definition.asString("Name"));
        }
        if (columns.empty()) {
            for (core::DField* field : table_.fields())
                grid().insertFieldCol(*field);
        }
    }

    void chooseIndex()
    {
        if (TIndexForm dialog(*this, table_); dialog.exec() == QDialog::Accepted) {
            table_.setIndex(dialog.chosenKey());
            // A search that was under way followed the old index, and its last place says nothing
            // about which records come next in the new order.
            restartSearch();
            readAnew();
        }
    }

    void readAnew()
    {
        grid().newTable();
        const core::TableKey* key = table_.getKeySpec(table_.getIndex());
        // The title "Clients" with a key titled "By name" gives "Clients. By name"; with no key,
        // or an untitled one, it is "Clients.".
        setWindowTitle(ui::toQString(title_ + (key && !key->title.empty() ? ". " + key->title : ".")));
    }

    // Owned by the caller, and must outlive the dialog.
    core::DTable& table_;
    std::string title_;
};

}  // namespace

bool showTable(std::string_view title, core::DTable& table, bool selectMode)
{
    return TForm5(title, table, selectMode).exec() == QDialog::Accepted;
}

void viewDbf(std::string_view title, std::string_view path)
{
    core::DBFTable table(path, core::OpenFlags::ReadOnly, core::getFileName(path),
                         account::remakePath(core::getFilePath(path)), core::getShareMode());
    // The constructor does not return whether the file opened, so the table is asked. It stays
    // alive on this stack while showTable() blocks, as the dialog's reference needs.
    if (table.isOpened())
        showTable(title, table, false);
    else
        wxf::wxfErrorMessage(
            formatText("Ошибка открытия таблицы '%s'"_dos, ui::toDos(ui::realPath(account::remakePath(path)))));
}

}  // namespace shell
