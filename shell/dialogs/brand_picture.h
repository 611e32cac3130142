#pragma once

#include <QDialog>

namespace shell {

/// The splash window of the start. It gives way to the first dialog.
class TFirstWindow : public QWidget {
public:
    TFirstWindow();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

/// The same picture as a dialog, which any key or a click closes.
class TAboutBox : public QDialog {
public:
    TAboutBox();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* /*event*/) override { accept(); }
    void mousePressEvent(QMouseEvent* /*event*/) override { accept(); }
};

}  // namespace shell
