#include "shell/window/entry_tree.h"

#include "contracts/screen_module.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QScopedValueRollback>

namespace shell {
namespace {

constexpr int kIndent = 19;
constexpr QSize kPictureSize(26, 26);
constexpr QColor kPaleHighlight(0xC9, 0xDC, 0xF8);

}  // namespace

EntryTree::EntryTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setIndentation(kIndent);
    setIconSize(kPictureSize);

    // The pictures have dark outlines, which the usual highlight would swallow.
    QPalette colors = palette();
    colors.setColor(QPalette::Highlight, kPaleHighlight);
    colors.setColor(QPalette::HighlightedText, colors.color(QPalette::Text));
    setPalette(colors);

    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (node && !quiet_ && handlers_.pick)
            handlers_.pick(*node);
    });
}

void EntryTree::quietly(const std::function<void()>& change)
{
    const QScopedValueRollback guard(quiet_, true);
    change();
}

void EntryTree::mousePressEvent(QMouseEvent* event)
{
    // Qt would highlight the clicked node after the host has refused it, so it gets only the clicks that fold.
    QTreeWidgetItem* node = itemAt(event->pos());
    if (!node)
        return;
    if (node->childCount() > 0 && event->pos().x() < visualItemRect(node).left())
        QTreeWidget::mousePressEvent(event);
    else if (handlers_.pick)
        handlers_.pick(*node);
}

void EntryTree::keyPressEvent(QKeyEvent* event)
{
    if (!event->text().isEmpty())
        return event->ignore();
    // As with a click, Qt only says where the key leads: the highlight stays until the host has moved there, and
    // a host that refuses to leave its screen finds it where it was.
    QTreeWidgetItem* const was = currentItem();
    quietly([&] { QTreeWidget::keyPressEvent(event); });
    QTreeWidgetItem* const wanted = currentItem();
    if (wanted == was || !wanted)
        return;
    quietly([&] { setCurrentItem(was); });
    if (handlers_.pick)
        handlers_.pick(*wanted);
}

void EntryTree::focusInEvent(QFocusEvent* event)
{
    quietly([&] { QTreeWidget::focusInEvent(event); });
}

void EntryTree::contextMenuEvent(QContextMenuEvent* event)
{
    if (handlers_.contextMenu)
        handlers_.contextMenu(event->globalPos());
}

void EntryTree::dragEnterEvent(QDragEnterEvent* event)
{
    event->setAccepted(event->mimeData()->hasFormat(contracts::kDocumentDragFormat));
}

void EntryTree::dragMoveEvent(QDragMoveEvent* event)
{
    offerDocuments(*event);
}

void EntryTree::dragLeaveEvent(QDragLeaveEvent* /*event*/)
{
    if (handlers_.dragOver)
        handlers_.dragOver(nullptr);
}

void EntryTree::dropEvent(QDropEvent* event)
{
    offerDocuments(*event);
}

void EntryTree::offerDocuments(QDropEvent& event)
{
    event.setAccepted(handlers_.dragOver && handlers_.dragOver(itemAt(event.position().toPoint())));
}

}  // namespace shell
