#pragma once

#include <QGroupBox>

class QAbstractButton;

namespace controls {

/// A frame with one button for each item. The buttons fill each column from the top, and share the room evenly.
class ButtonGroup : public QGroupBox {
    Q_OBJECT

public:
    static constexpr int kMaxColumns = 16;

    using QGroupBox::QGroupBox;

    void setItems(const QStringList& items);
    [[nodiscard]] const QList<QAbstractButton*>& buttons() const { return buttons_; }

    /// Kept within 1 to kMaxColumns.
    void setColumns(int columns);
    [[nodiscard]] int columns() const { return columns_; }

    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] QSize sizeHint() const override { return minimumSizeHint(); }

signals:
    /// The user clicked a button, and the group's value already tells of it.
    void itemClicked(int index);

protected:
    [[nodiscard]] virtual QAbstractButton* makeButton() = 0;

    /// Sets the buttons from the group's value.
    virtual void showValue() = 0;

    /// Sets the group's value from the button that was clicked.
    virtual void takeValue(int index) = 0;

    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] int rows() const;
    void arrangeButtons();

    QList<QAbstractButton*> buttons_;
    int columns_ = 1;
};

}  // namespace controls
