#pragma once

#include "documents/grid/columns.h"
#include "documents/grid/table_pager.h"

#include <QAbstractScrollArea>
#include <QIcon>
#include <QTimer>
#include <array>

namespace docdesk {

/// The grid over a kernel table. Tables are shared, and a paint or a resize may come in the middle of anybody's work
/// on one: so painting uses only what was rendered beforehand, and a resize waits until the work is over.
class TTableBox : public QAbstractScrollArea, public virtual contracts::TableBox {
public:
    enum class FocusMode { Cell, Row };

    struct Cell {
        QString text;
        QIcon image;
    };

    /// By core::ColorState.
    using MarkColors = std::array<QColor, 4>;

    struct RowLook {
        std::vector<Cell> cells;
        std::optional<MarkColors> mark;
    };

    /// Joins the host's layout, which is made when there is none.
    TTableBox(QWidget& host, core::DTable& table, FocusMode mode = FocusMode::Cell);
    ~TTableBox() override;

    QWidget& widget() override { return *this; }
    core::DTable& getTable() override { return table_; }

    void insertFieldCol(core::DField& field, int width = 0, std::string_view title = {}, contracts::CellText text = {},
                        contracts::ImageList images = {}) override;
    void insertCol(int index, std::unique_ptr<TViewCol> column);

    /// Null outside the columns.
    std::unique_ptr<TViewCol> removeCol(int index);
    [[nodiscard]] TViewCol* getCol(int index) const;

    /// Puts a column before the one that is at `to` now.
    bool moveCol(int from, int to);
    [[nodiscard]] int getColCount() const { return static_cast<int>(columns_.size()); }
    [[nodiscard]] int getFocusedCol() const { return focusedColumn_; }
    [[nodiscard]] int firstShownCol() const { return firstColumn_; }
    core::DField* getFocusedField() override;

    [[nodiscard]] int getRange() const override { return pager_.rowCount(); }
    [[nodiscard]] int getFocusedRec() const { return pager_.current(); }
    [[nodiscard]] const std::vector<RowLook>& page() const { return page_; }
    void newTable() override;

    /// The same in the order of another key. One that the table refuses leaves the page as it is.
    void newTable(int key);
    void curTable(contracts::Anchor anchor) override;

    [[nodiscard]] int markCount() const override { return static_cast<int>(markers_.size()); }
    void addMarker(std::unique_ptr<core::TMarker> marker, bool makeCurrent) override;
    void delMarker(int index) override;
    core::TMarker* getMarker(int index) override;

    void setColor(contracts::BoxColor entry, contracts::Color color) override;

    /// Renders the cached rows again, for their marks or pictures have changed.
    virtual void drawView();

    std::function<void()> onAction;
    std::function<void()> onSelection;

protected:
    /// The focus has moved to another row, or the row was read again.
    virtual void selectItem();

    /// An index into the column's images for the row that the table shows, or -1.
    [[nodiscard]] virtual int getBitmap(int /*column*/, int /*row*/) { return -1; }

    /// Whether somebody relies on the table's staying where it is.
    [[nodiscard]] virtual bool isTableInUse() const;

    bool returnToFocusedRow() { return pager_.returnToCurrent(); }
    [[nodiscard]] int rowAt(int y) const { return y / lineHeight() - 1; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int /*dx*/, int /*dy*/) override {}

private:
    struct ShownColumn {
        int index;
        int left;
        int width;
    };

    void connectScrollBars();
    void scrollAction(int action);
    void trackThumb(int position);
    void setScrollRange();
    bool handleKey(const QKeyEvent& event);
    bool handleMarkKey(const QKeyEvent& event);
    void moveBy(int lines);

    bool markRecord();
    void invertMarks();

    void resizeTable();
    [[nodiscard]] int fittingRows() const;
    void columnsChanged();
    void focusColumn(int column, int direction);
    void rowChanged();
    [[nodiscard]] RowLook renderRow(int row);
    [[nodiscard]] std::optional<MarkColors> markColors();

    [[nodiscard]] int lineHeight() const;
    [[nodiscard]] int getRealSize(int column) const;
    [[nodiscard]] std::vector<ShownColumn> shownColumns() const;
    [[nodiscard]] QColor color(contracts::BoxColor entry) const;
    [[nodiscard]] std::pair<QColor, QColor> cellColors(int row, int column) const;
    void paintHeader(QPainter& painter, const std::vector<ShownColumn>& shown) const;
    void paintCell(QPainter& painter, int row, const ShownColumn& column) const;
    void paintText(QPainter& painter, QRect cell, const TViewCol& column, const QString& text) const;

    core::DTable& table_;
    FocusMode mode_;
    TablePager pager_;
    std::vector<RowLook> page_;
    Columns columns_;
    int focusedColumn_ = 0;
    int firstColumn_ = 0;
    std::vector<std::unique_ptr<core::TMarker>> markers_;
    core::TMarker* currentMarker_ = nullptr;
    std::array<QColor, static_cast<int>(contracts::BoxColor::MarkedFocusText) + 1> chosenColors_;
    int thumb_ = kThumbRest;
    int wheelRemainder_ = 0;
    QTimer resizeRetry_;
};

}  // namespace docdesk
