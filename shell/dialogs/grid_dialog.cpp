/*
 * Puts a table grid in a dialog and turns typing into a search of the focused column. A printable
 * key opens the search prompt, the answer starts the search, and a later call can go on from
 * there. Both paths end in the same step, which updates the grid before any message.
 */
#include "shell/dialogs/grid_dialog.h"

#include "platform/ui/dialog.h"
#include "platform/ui/text.h"
#include "shell/dialogs/search_dialog.h"
#include "shell/process_state.h"
#include "view/messages.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace shell {

GridDialog::GridDialog(core::DTable& table)
    : QDialog(ui::dialogParent()), column_(new QVBoxLayout(this)), search_(table)
{
    auto* panel = new QWidget;
    // The stretch gives the grid the spare height when derived dialogs add rows below.
    column_->addWidget(panel, 1);
    grid_ = &processState().controls->createTableBox(*panel, table, {.onAction = [this] { choose(); }});
    grid_->widget().setFocus();
}

void GridDialog::choose()
{
    if (grid_->getRange() > 0)
        accept();
}

void GridDialog::search(const WinText& typed)
{
    const std::optional<WinText> text = askSearchText(typed);
    // A cancelled prompt or no focused column ends it quietly.
    if (const core::DField* field = grid_->getFocusedField(); text && field)
        showResult(search_.start(*field, WIN2DOS(*text)));
}

void GridDialog::searchOn()
{
    if (const core::DField* field = grid_->getFocusedField())
        showResult(search_.next(*field));
}

void GridDialog::showResult(TableSearch::Result result)
{
    grid_->curTable(contracts::Anchor::Bottom);
    if (result == TableSearch::Result::NotFound)
        wxf::wxfShowMessage("Значение не найдено"_dos);
}

void GridDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape carry control characters, which are not printable, so they still reach
    // QDialog.
    const QString text = event->text();
    if (!text.isEmpty() && text.front().isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        search(ui::toWin(text));
    else
        QDialog::keyPressEvent(event);
}

}  // namespace shell
