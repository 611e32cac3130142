#pragma once

#include "formplayer/controls/form_control.h"

#include <QWidget>
#include <optional>

namespace formdesk {

/// A form designer's frame, by which one control is dragged along a grid.
class TMoveControl : public Wrapper<QWidget> {
public:
    TMoveControl(const Component& component, QWidget& parent);

    void setControl(QWidget* control);

private:
    void resizeEvent(QResizeEvent* /*event*/) override { fitControl(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void fitControl();

    QWidget* control_ = nullptr;
    std::optional<QPoint> grip_;  ///< Where the frame is held, while it is dragged.
};

}  // namespace formdesk
