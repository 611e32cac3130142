#include "formplayer/controls/list_box.h"

#include "contracts/document_lists.h"
#include "contracts/table_box.h"
#include "kernel/data/binding/binding.h"

namespace formdesk {

CListBox::CListBox(const Component& component, QWidget& parent) : CPanel(component, parent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    if (!design["Caption"].as<WinText>())
        setText("Table");
}

CListBox::~CListBox()
{
    // The grid borrows the table, so it must go first.
    if (box_)
        delete &box_->widget();
}

void CListBox::attach(wxf::WXObject& description)
{
    FormControl::attach(description);
    auto* entryTable =
        description.params.empty() ? nullptr : core::getFunction(contracts::kDocumentsLibrary, contracts::kGetEntry);
    if (!entryTable)
        return;

    clear();
    setContentsMargins({});
    rows_.emplace(description.params);
    box_ =
        &entryTable()->controls().createTableBox(*this, rows_->table(), {.onSelection = [this] { noteSelection(); }});
    // The grid would head a column that has no title with its field's name.
    for (const auto& [field, width, title] : rows_->columns())
        box_->insertFieldCol(*field, width, title.empty() ? " " : title);
    box_->newTable();
    setFocusProxy(&box_->widget());
}

// The grid also reports its row when it is merely shown or resized, which must not mark the document as changed.
void CListBox::noteSelection()
{
    const core::Position position = rows_->table().getPos();
    if (std::exchange(selected_, position) != position)
        onChange();
}

QList<QWidget*> CListBox::tabStops()
{
    return {box_ ? &box_->widget() : this};
}

void CListBox::setView(const WinText& text, wxf::ViewText /*meaning*/)
{
    if (!box_ || text.empty())
        return;
    const std::string row = WIN2DOS(text).substr(1);
    switch (text.bytes().front()) {
    case '#':
        rows_->clear();
        return box_->newTable();
    case '+':
        rows_->add(row);
        return box_->curTable(contracts::Anchor::Bottom);
    case '*':
        rows_->replaceCurrent(row);
        return box_->curTable(contracts::Anchor::Focused);
    case '-':
        rows_->removeCurrent();
        return box_->curTable(contracts::Anchor::Focused);
    default:
        return;
    }
}

WinText CListBox::getView(wxf::ListRow row)
{
    return rows_ ? DOS2WIN(rows_->read(row)) : WinText();
}

}  // namespace formdesk
