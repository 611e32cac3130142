#pragma once

#include "contracts/transport.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QTimer;

namespace linkdesk {

/// Shows what a transport prints while it runs on the worker thread, and passes it the user's wishes.
/// There is at most one. It does not close before the run has ended.
class SessionWindow : public QDialog {
public:
    /// Either function may be null.
    SessionWindow(contracts::RunFunction* run, contracts::StopFunction* stop);
    ~SessionWindow() override;

    /// Returns when the window has closed and the thread is gone.
    contracts::RunResult runSession();

    // For any thread.
    [[nodiscard]] static contracts::ChannelState channelState();

    /// The user closed the latest window, or pressed its exit, before the run had ended.
    [[nodiscard]] static bool stoppedByUser();

    /// What the transport printed since its latest attempt began, as the screen would show it alone: the last rows
    /// that show something, without their blanks at either end. cp866.
    [[nodiscard]] static std::vector<std::string> latestAttempt();

    /// Does the work on the interface thread and waits for it; nothing without a window.
    static void withOpen(const std::function<void(SessionWindow&)>& work);

    void print(std::string_view text);

    /// For any thread: prints into the open window without waiting for it. The window shows the texts in their order,
    /// and before it does anything else that a thread asks of it; the attempt marker waits for the window.
    static void printText(std::string_view text);

    /// For any thread: whether the skip button was pressed since the last call. Asking lights the button, which goes
    /// out when it has not been asked for a while, as when the file that moved is done.
    [[nodiscard]] static bool takeSkip();
    void enterEndedState();

    /// Every way of closing ends here. During the run it only asks the transport to end.
    void done(int result) override;

private:
    /// On the interface thread: what the transport printed and the window has not shown yet.
    static void showTexts();
    void runToEnd();
    void exit();
    void interrupt(contracts::ChannelState state, const QString& message);
    void beginAttempt();
    void setChannelState(contracts::ChannelState state);
    void skipAsked();
    /// The file in transfer is no longer asked about: a press now would fall on the next one.
    void endSkip();

    contracts::RunFunction* run_;
    contracts::StopFunction* stop_;
    std::optional<contracts::RunResult> result_;  // set once the run function has returned
    bool ended_ = false;

    QLabel* message_;
    QPushButton* exit_;
    QPushButton* skip_;
    QPushButton* next_;
    QTimer* skipAsked_;
};

}  // namespace linkdesk
