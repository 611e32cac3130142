/*
 * Shows the templates of a layout in a dialog where the user can search, add, edit, rename, remove
 * and, if allowed, choose one. The dialog owns a SimpleTable; the box displays it, and the pane
 * below shows details of the current template. Changes go through the table to the store, after
 * which showChange brings the box into step and reports a failure. The two functions at the end
 * run the dialogs modally and hand back copies of what was chosen or typed.
 */
#include "documents/templates/template_list.h"

#include "account/user.h"
#include "contracts/shell_services.h"
#include "documents/grid/table_box.h"
#include "documents/quickview/quick_view.h"
#include "documents/templates/simple_table.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/file_device.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/text/text.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"
#include "view/host.h"
#include "view/messages.h"
#include "view/quick_info.h"
#include "view/session.h"
#include "view/views.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>

namespace docdesk {
namespace {

using core::SimpleRecord;

// A file that cannot be opened gives no lines, which leaves the pane without details and is no
// error.
std::vector<std::string> readLines(std::string_view path)
{
    std::vector<std::string> lines;
    if (core::FILE_DEVICE file; file.open(path, core::FileMode::Read)) {
        while (const auto line = file.readLine())
            lines.push_back(core::delLineEnd(*line));
    }
    return lines;
}

// The table's current row is the one selection that the box, the tools and the pane share. Code
// that moves it must then tell the box through curTable or newTable.
class TPForm final : public QDialog {
public:
    TPForm(const TemplateLayout& layout, TemplateUse use)
        : QDialog(ui::dialogParent()), layout_(layout), table_(layout),
          quickInfo_(readLines(account::remakePath("DATA\\" + layout.section + ".ins")))
    {
        setWindowTitle(layout.caption.empty() ? "Список" : ui::toQString(layout.caption));
        resize(780, 520);

        auto* column = new QVBoxLayout(this);
        column->addLayout(makeTools());
        column->addWidget(makePanels(), 1);
        column->addWidget(makeButtons(use));

        // The columns can be added only now, because makePanels creates the box. The handlers are
        // set before newTable, so a selection made while it fills the box can already reach the
        // pane.
        for (core::DField* field : table_.shownFields())
            box_->insertFieldCol(*field);
        // Acting on a row goes through the button, so where choosing is not allowed the disabled
        // button ignores it.
        box_->onAction = [this] { choose_->click(); };
        box_->onSelection = [this] { showQuickInfo(); };
        box_->newTable();
        box_->setFocus();
    }

    // Points into the table's own templates and holds only until the next add, replacement or
    // removal, each of which reads them anew.
    [[nodiscard]] const SimpleRecord* current() { return table_.current(); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool isCommand = event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
        // A printable character starts a search with itself as the first letter. Enter and Escape
        // have no printable text and reach QDialog, as do combinations with Ctrl or Alt.
        if (!isCommand && !event->text().isEmpty() && event->text().front().isPrint())
            quickSearch(ui::toWin(event->text()));
        else
            QDialog::keyPressEvent(event);
    }

private:
    QLayout* makeTools()
    {
        auto* row = new QHBoxLayout;
        const auto addTool = [&](const QString& caption, std::string_view icon, Qt::ToolButtonStyle style, auto act) {
            auto* button = new QToolButton;
            button->setText(caption);
            button->setToolTip(caption);
            button->setIcon(ui::icon(icon));
            button->setToolButtonStyle(style);
            button->setAutoRaise(true);
            // A click on a tool does not take the focus from the box; the Tab key can still reach
            // it.
            button->setFocusPolicy(Qt::TabFocus);
            connect(button, &QToolButton::clicked, this, act);
            row->addWidget(button);
            return button;
        };

        constexpr auto kCaptioned = Qt::ToolButtonTextBesideIcon;
        constexpr auto kPlain = Qt::ToolButtonIconOnly;
        // Adding and editing need the form's file on disk. Removing and renaming do without it and
        // stay enabled.
        const bool editable = platform::isFile(editFormPath());
        addTool("Добавить", "add", kCaptioned, [this] { add(); })->setEnabled(editable);
        addTool("Редактировать", "edit", kCaptioned, [this] { edit(); })->setEnabled(editable);
        addTool("Удалить", "delete", kCaptioned, [this] { remove(); });
        addTool("Изменить наименование шаблона", "template", kCaptioned, [this] { rename(); });
        row->addStretch();
        addTool("Быстрый поиск", "search", kPlain, [this] { quickSearch({}); });
        addTool("Найти следующую", "next", kPlain, [this] { search(SimpleTable::From::Next); });
        addTool("К первой записи", "first", kPlain, [this] { box_->newTable(); });
        addTool("К последней записи", "last", kPlain, [this] {
            // The table is moved first; the box then redraws around the table's new current row.
            table_.getLast();
            box_->curTable(contracts::Anchor::Bottom);
        });
        return row;
    }

    QWidget* makePanels()
    {
        auto* splitter = new QSplitter(Qt::Vertical);
        // The order of creation puts the table above the pane. With the starting height of 520
        // they ask for 346 and 173.
        box_ = new TTableBox(*new QWidget(splitter), table_);
        pane_ = new TQuickView(*new QWidget(splitter));
        splitter->setChildrenCollapsible(false);
        splitter->setSizes({2 * height() / 3, height() / 3});
        return splitter;
    }

    QWidget* makeButtons(TemplateUse use)
    {
        auto* buttons = new QDialogButtonBox;
        choose_ = buttons->addButton("Выбрать", QDialogButtonBox::AcceptRole);
        choose_->setEnabled(use == TemplateUse::Choose);
        choose_->setDefault(true);
        buttons->addButton("Закрыть", QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            // The dialog is accepted only with a current template, and showTemplateList relies on
            // this when it dereferences current().
            if (current())
                accept();
        });
        return buttons;
    }

    [[nodiscard]] std::string editFormPath() const { return account::remakePath("data\\" + layout_.editForm); }

    // Edits the values in a temporary task with one section and one record. The store is not
    // touched here: the caller passes the result to the table, and an empty result means a failed
    // or cancelled dialog.
    [[nodiscard]] std::optional<SimpleRecord> runEditForm(const SimpleRecord& values) const
    {
        core::SimpleTask task;
        task.add(layout_.section).add(values);
        const wxf::EditingScope editing(true);
        const wxf::ShowResult shown =
            wxf::viewDialog(task, layout_.section, editFormPath(), core::setExtention(layout_.editForm, "qlx"));
        if (shown == wxf::ShowResult::Failed || wxf::getExitWXF() < wxf::kExitSaved)
            return std::nullopt;
        return task.record(layout_.section);
    }

    void add()
    {
        // The table ends on its last row after an addition, so the box is anchored at the bottom.
        if (const auto values = runEditForm({}))
            showChange(table_.add(*values), contracts::Anchor::Bottom);
    }

    void edit()
    {
        if (const auto values = current() ? runEditForm(*current()) : std::nullopt)
            showChange(table_.replaceCurrent(*values));
    }

    void remove()
    {
        if (current())
            showChange(table_.removeCurrent());
    }

    void rename()
    {
        if (const auto name = current() ? askTemplateName(current()->asString(kTemplateName)) : std::nullopt) {
            // The change starts from a copy of all the values, including those that no column
            // shows; otherwise a rename would lose them.
            SimpleRecord values = *current();
            values.add(kTemplateName, *name);
            showChange(table_.replaceCurrent(values));
        }
    }

    void showChange(bool stored, contracts::Anchor anchor = contracts::Anchor::Focused)
    {
        // The status is read before the box is redrawn, since moving through the table may set it
        // anew. The message comes last, when the box already shows the rows read back from the
        // store.
        const core::TableStatus status = table_.status();
        box_->curTable(anchor);
        if (!stored)
            wxf::baseMsg(status);
    }

    void quickSearch(const WinText& typed)
    {
        // The prompt belongs to the main program. Without that function there is no search, only a
        // message with the reason.
        auto* ask = core::getFunction(wxf::getMainModule(), contracts::kInputSearchName);
        if (!ask)
            return wxf::wxfErrorMessage(core::getDLLError());

        const WinText title = DOS2WIN(box_->getFocusedField()->getTitle());
        // The text is looked for in the focused column, whose title stands in the prompt. A
        // cancelled or empty prompt keeps the earlier text.
        if (const auto text = ask(typed, formatText(" по параметру(%s)"_win, title)); text && !text->empty()) {
            // Converted to the DOS encoding of the stored values and kept, so that the tool for
            // the next match can go on with it.
            searched_ = WIN2DOS(*text);
            search(SimpleTable::From::First);
        }
    }

    void search(SimpleTable::From from)
    {
        if (!current())
            return;
        // Without a match the table stays where it was, so the box needs no update.
        if (table_.search(box_->getFocusedField()->getName(), searched_, from))
            box_->curTable(contracts::Anchor::Focused);
        else
            wxf::wxfShowMessage("Значение не найдено"_dos);
    }

    void showQuickInfo()
    {
        // The old lines go first and the view is drawn in any case, so the pane empties when the
        // last template is removed.
        pane_->removeLines();
        if (current()) {
            // The quick info works on a section, so the current template is put into a temporary
            // task under the layout's section name.
            core::SimpleTask task;
            core::SimpleSection& section = task.add(layout_.section);
            section.add(*current());
            wxf::showQuickInfo(
                quickInfo_, section, [this](std::string_view line) { pane_->AddLine(line); }, &task);
        }
        pane_->drawView();
    }

    // Only a reference: the caller's layout must live as long as the dialog, which the modal run
    // in showTemplateList ensures.
    const TemplateLayout& layout_;
    SimpleTable table_;
    std::vector<std::string> quickInfo_;
    std::string searched_;
    TTableBox* box_ = nullptr;
    TQuickView* pane_ = nullptr;
    QPushButton* choose_ = nullptr;
};

}  // namespace

std::optional<SimpleRecord> showTemplateList(const TemplateLayout& layout, TemplateUse use)
{
    TPForm form(layout, use);
    // The record is copied here because current() points into the form, which is destroyed on
    // return.
    return form.exec() == QDialog::Accepted ? std::optional(*form.current()) : std::nullopt;
}

std::optional<std::string> askTemplateName(std::string_view current)
{
    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle("Введите наименование шаблона");
    dialog.setMinimumWidth(400);

    auto* name = new QLineEdit(ui::toQString(current));
    // The same limit sizes the name field in SimpleTable. A longer name passed in is cut to 30
    // characters as well.
    name->setMaxLength(kLongestTemplateName);
    // With the old name selected, typing replaces it at once.
    name->selectAll();
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(name);
    layout->addWidget(ui::confirmButtons(dialog, "Ввод", [&dialog] { dialog.accept(); }).box);
    // The name is returned in the DOS encoding, ready to go into a record; a cancelled dialog
    // gives no name.
    return dialog.exec() == QDialog::Accepted ? std::optional(ui::toDos(name->text())) : std::nullopt;
}

}  // namespace docdesk
