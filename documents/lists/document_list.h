#pragma once

#include "contracts/document_lists.h"
#include "documents/filters/filter_task.h"
#include "documents/grid/table_box.h"
#include "documents/lists/archives.h"
#include "documents/lists/opening.h"
#include "documents/lists/selection.h"

#include <QPointer>

namespace docdesk {

class TQuickView;

/// The documents of one screen: a table box over a queue or an archive, which keeps the shell's status bar and the
/// quick-view pane in step with itself.
class TDlgListBox final : public TTableBox, public contracts::DocumentList {
public:
    /// Hidden, on the shell's table panel.
    TDlgListBox(contracts::RegistrationTable& shell, account::QueryTable& table, account::QueueBase base,
                std::string_view folder, TQuickView& pane);

    [[nodiscard]] account::QueueBase base() const { return base_; }
    [[nodiscard]] const std::string& folder() const { return folder_; }

    void showList() override;
    void hideList() override;
    void newTable() override;
    void curTable(contracts::Anchor anchor) override;
    void drawView() override;
    void delMarker(int index) override;
    void setBitmapFunc(std::function<int(int column, int row)> imageIndex) override;

    bool getFirstSelected() override;
    bool getNextSelected() override;

    [[nodiscard]] bool refreshFocused() override;

    /// Whether showDialog opens the focused document for editing.
    void setEditing(bool editing) { editing_ = editing; }
    void showDialog(int type) override;
    void showRelated();

    bool removeRec() override;
    void DeleteRecords();
    void packQuery() override;

    /// Lets the user set or remove the filter.
    void setFilter();
    [[nodiscard]] FilterTask& filterTask() { return filter_; }
    void applyFilter();
    void removeFilter();

    /// Shows the same base of another archive; on failure, after a message, nothing.
    bool setArchPath(const Archive& archive, account::QueueBase direction);

    std::function<bool()> onBeginDrag;
    std::function<void()> onDrop;
    std::function<void()> onPresented;
    std::function<void(contracts::ScreenPoint)> onPopup;

protected:
    void selectItem() override;
    [[nodiscard]] int getBitmap(int column, int row) override { return imageIndex_ ? imageIndex_(column, row) : -1; }
    [[nodiscard]] bool isTableInUse() const override { return walk_.holdsRecord() || TTableBox::isTableInUse(); }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TDlgCollectionMarker& addSelectionMarker();
    void attachFilter(std::unique_ptr<core::DTable> positions);
    void dropMarksOfLostFilter();
    void viewKeepingMark(const DocumentToView& document, bool mayChange);
    void drag();

    contracts::RegistrationTable& shell_;
    account::QueryTable& queue_;
    account::QueueBase base_;
    std::string folder_;
    QPointer<TQuickView> pane_;
    TDlgCollectionMarker& marker_;
    SelectionWalk walk_;
    FilterTask filter_;
    bool filtered_ = false;  // Positions, and so marks, mean something else under a filter.
    bool editing_ = false;
    std::function<int(int, int)> imageIndex_;
    std::optional<QPoint> pressedAt_;
};

}  // namespace docdesk
