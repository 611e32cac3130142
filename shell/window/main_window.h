#pragma once

#include "shell/commands/menu_file.h"
#include "shell/window/frame.h"
#include "shell/window/screen_host.h"

#include <QEventLoop>

namespace shell {

/// The main window. There is one at a time, built after the login; it must be gone before the bases are closed.
class TForm1 : public Frame {
public:
    /// Builds the menus, loads the screen modules and runs the menu file's START commands.
    TForm1();
    ~TForm1() override;

    /// False when the list of modules is missing; such a window is never shown.
    [[nodiscard]] bool isReady() const { return ready_; }

    /// Shows the window on its first entry.
    void open();

    /// Opens it, works until it is closed, then runs the FINAL commands, destroys the entries and saves its state.
    void run();

    [[nodiscard]] ScreenHost& host() { return host_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool requestExit();
    void followApplicationState();

    MenuFile menuFile_;
    ScreenHost host_;
    QEventLoop loop_;
    bool ready_ = false;
    bool closing_ = false;
};

}  // namespace shell
