#include "shell/controls/button_group.h"

#include <QAbstractButton>
#include <QEvent>

namespace controls {
namespace {

constexpr int kLeftMargin = 8;
constexpr int kBothMargins = 10;
constexpr int kFrameHeight = 5;
constexpr int kButtonSpacing = 4;

}  // namespace

void ButtonGroup::setItems(const QStringList& items)
{
    while (buttons_.size() > items.size())
        delete buttons_.takeLast();
    while (buttons_.size() < items.size()) {
        QAbstractButton* button = makeButton();
        connect(button, &QAbstractButton::clicked, this, [this, index = static_cast<int>(buttons_.size())] {
            takeValue(index);
            emit itemClicked(index);
        });
        button->show();
        buttons_ << button;
    }
    for (qsizetype i = 0; i < items.size(); ++i)
        buttons_[i]->setText(items[i]);
    showValue();
    arrangeButtons();
    updateGeometry();
}

void ButtonGroup::setColumns(int columns)
{
    columns_ = std::clamp(columns, 1, kMaxColumns);
    arrangeButtons();
    updateGeometry();
}

QSize ButtonGroup::minimumSizeHint() const
{
    QSize cell;
    for (const QAbstractButton* button : buttons_)
        cell = cell.expandedTo(button->sizeHint() + QSize(kLeftMargin, kButtonSpacing));
    return QGroupBox::minimumSizeHint().expandedTo(
        {cell.width() * columns_ + kBothMargins, cell.height() * rows() + fontMetrics().height() + kFrameHeight});
}

void ButtonGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    arrangeButtons();
}

void ButtonGroup::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        arrangeButtons();
}

int ButtonGroup::rows() const
{
    return (static_cast<int>(buttons_.size()) + columns_ - 1) / columns_;
}

void ButtonGroup::arrangeButtons()
{
    if (buttons_.isEmpty())
        return;
    const int titleHeight = fontMetrics().height();
    const int freeHeight = height() - titleHeight - kFrameHeight;
    const QSize cell((width() - kBothMargins) / columns_, freeHeight / rows());
    const int top = freeHeight % rows() / 2 + titleHeight + 1;
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setGeometry({{i / rows() * cell.width() + kLeftMargin, i % rows() * cell.height() + top}, cell});
}

}  // namespace controls
