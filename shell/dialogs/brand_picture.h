#pragma once

#include <QDialog>

namespace shell {

/// The splash window of the start.
class TFirstWindow : public QWidget {
public:
    TFirstWindow();

protected:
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
