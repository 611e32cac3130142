/*
 * Shows a list of related documents in a dialog, built on an in-memory table with one row per
 * document. A row carries the document's comment for display and its index for finding it again
 * when the user opens it.
 */
#include "documents/lists/related_window.h"

#include "documents/grid/table_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace docdesk {
namespace {

constexpr int kCommentSize = 128;
constexpr int kCommentWidth = 40;

}  // namespace

TDocListForm::TDocListForm(const std::vector<RelatedDocument>& documents,
                           std::function<void(const RelatedDocument&)> view)
    : QDialog(ui::dialogParent())
{
    table_.newField(table_.makeDef("index", core::FT_LONG));
    table_.newField(table_.makeDef("comment", core::FT_STRING, kCommentSize));
    table_.createStruct("__DocList__");
    for (std::size_t index = 0; index < documents.size(); ++index) {
        table_.field("index") = index;
        table_.field("comment") = documents[index].document.comment;
        table_.insertRecord();
    }

    setWindowTitle("Список документов");
    resize(640, 306);
    auto* layout = new QVBoxLayout(this);
    auto* box = new TTableBox(*this, table_);
    box->insertFieldCol(table_.field("comment"), kCommentWidth, "Комметарий"_dos);
    // The index leads from the focused row back to the vector: the third document has index 2,
    // whatever row the grid shows it in.
    box->onAction = [this, &documents, view = std::move(view)] { view(documents[table_.field("index").asInt()]); };
    box->newTable();

    auto* buttons = new QDialogButtonBox(this);
    layout->addWidget(buttons);
    QPushButton* viewButton = buttons->addButton("Просмотр", QDialogButtonBox::AcceptRole);
    viewButton->setIcon(ui::icon("view"));
    viewButton->setDefault(true);
    buttons->addButton("Закрыть", QDialogButtonBox::RejectRole);
    // The button runs the row's action in place of QDialog::accept, so viewing leaves the window
    // open. The connection copies onAction, which must therefore be set by now.
    connect(buttons, &QDialogButtonBox::accepted, this, box->onAction);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

}  // namespace docdesk
