#pragma once

#include <QTreeWidget>
#include <functional>

namespace shell {

/// The tree on the left of the main window. It only reports what the user asks for; its host moves the selection.
class EntryTree : public QTreeWidget {
public:
    struct Handlers {
        std::function<void(QTreeWidgetItem& node)> pick;
        std::function<void(QPoint screenPoint)> contextMenu;

        /// Documents are dragged over a node, or over none. True when it would take them.
        std::function<bool(QTreeWidgetItem* node)> dragOver;
    };

    explicit EntryTree(QWidget* parent = nullptr);

    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }

    /// Runs a change of nodes or of the highlight without taking it for the user's wish.
    void quietly(const std::function<void()>& change);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* /*event*/) override {}
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void offerDocuments(QDropEvent& event);

    Handlers handlers_;
    bool quiet_ = false;
};

}  // namespace shell
