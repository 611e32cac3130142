#include "comm/linkdesk/windows/session_window.h"

#include "account/user.h"
#include "comm/linkdesk/terminal/ansi_interpreter.h"
#include "comm/linkdesk/windows/terminal_view.h"
#include "kernel/data/text/text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/hot_keys.h"
#include "platform/ui/icons.h"
#include "platform/ui/ui_thread.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <thread>

namespace linkdesk {
namespace {

using contracts::ChannelState;
using contracts::RunResult;

constexpr int kHelpTopic = 141;

constexpr std::size_t kAttemptLines = 6;

/// A transport asks for the skip button a few times a second while a file moves; once it has stopped asking for
/// this long, the file is done or stands still.
constexpr auto kSkipAskedFor = std::chrono::seconds(1);
/// The window hears of the asks no more often than this, for a transport asks at every block that comes.
constexpr auto kSkipAskPassedOn = std::chrono::milliseconds(200);

/// What outlasts a window: the colours carry over from one session to the next.
struct Terminal {
    TerminalScreen screen;
    AnsiInterpreter interpreter{screen};

    /// The same text again, on a screen that is cleared whenever an attempt begins, for telling why one failed.
    TerminalScreen attempt;
    AnsiInterpreter attemptInterpreter{attempt};

    void clearAttempt()
    {
        attempt.emu_ClearScreen();
        attemptInterpreter.reset();
    }

    SessionWindow* window = nullptr;
    std::atomic<ChannelState> state = ChannelState::Ending;
    std::atomic<bool> skipPressed = false;
    bool stoppedByUser = false;
    /// A transport asks before every piece of a file; the button needs to hear of it once at a time.
    std::atomic<bool> skipAskPosted = false;
    /// When an ask was last passed on, as a count of the steady clock.
    std::atomic<std::chrono::steady_clock::rep> skipAskPassedOn = 0;

    /// What the transport printed and the window has not shown yet; one errand at a time shows all of it.
    std::mutex textsMutex;
    std::string texts;
    bool textsPosted = false;
};

Terminal& terminal()
{
    static Terminal instance;
    return instance;
}

}  // namespace

SessionWindow::SessionWindow(contracts::RunFunction* run, contracts::StopFunction* stop)
    : QDialog(ui::dialogParent()), run_(run), stop_(stop), message_(new QLabel),
      exit_(new QPushButton(ui::icon("stop"), "Прервать сеанс")), skip_(new QPushButton("Пропустить файл")),
      next_(new QPushButton(ui::icon("next"), {})), skipAsked_(new QTimer(this))
{
    setWindowTitle("Сеанс связи");
    ui::setHelpTopic(*this, kHelpTopic);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    QFont bold = font();
    bold.setBold(true);
    message_->setFont(bold);
    message_->setMinimumHeight(2 * message_->fontMetrics().lineSpacing());
    exit_->setDefault(true);
    skip_->setEnabled(false);
    next_->setObjectName("tnext");
    next_->setToolTip("Использовать следующий канал связи");
    next_->setAccessibleName(next_->toolTip());

    auto* panel = new QHBoxLayout;
    panel->addWidget(message_, 1);
    for (QPushButton* button : {next_, skip_, exit_})
        panel->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new TAnsiEmu(terminal().screen, this));
    layout->addLayout(panel);
    exit_->setFocus();

    connect(exit_, &QPushButton::clicked, this, &SessionWindow::exit);
    connect(skip_, &QPushButton::clicked, this, [] { terminal().skipPressed = true; });
    skipAsked_->setSingleShot(true);
    skipAsked_->setInterval(kSkipAskedFor);
    connect(skipAsked_, &QTimer::timeout, this, &SessionWindow::endSkip);
    connect(next_, &QPushButton::clicked, this,
            [this] { interrupt(ChannelState::NextChannel, "Переключение канала ..."); });
    ui::addHotKey(*this, ui::key::kEscape, [this] { exit_->click(); });

    terminal().window = this;
    terminal().skipPressed = false;
    terminal().stoppedByUser = false;
    terminal().interpreter.reset();
    terminal().clearAttempt();
    setChannelState(ChannelState::Working);
}

SessionWindow::~SessionWindow()
{
    terminal().window = nullptr;
}

RunResult SessionWindow::runSession()
{
    // Whatever the thread asks of this one waits for the dialog's event loop.
    std::thread worker(&SessionWindow::runToEnd, this);
    exec();

    // _ANSI_STOP, or the end of the program, closes the window under a transport that still needs this thread.
    setChannelState(ChannelState::Ending);
    while (!result_)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    worker.join();
    return *result_;
}

void SessionWindow::runToEnd()
{
    const RunResult result = run_ ? run_() : RunResult::Failed;
    ui::runOnUiThread([&] {
        result_ = result;
        enterEndedState();
    });
}

ChannelState SessionWindow::channelState()
{
    return terminal().state;
}

bool SessionWindow::stoppedByUser()
{
    return terminal().stoppedByUser;
}

void SessionWindow::withOpen(const std::function<void(SessionWindow&)>& work)
{
    ui::runOnUiThread([&] {
        showTexts();
        if (terminal().window)
            work(*terminal().window);
    });
}

void SessionWindow::printText(std::string_view text)
{
    // The transport reads the channel state right after the marker, which must then be the new attempt's.
    if (text == contracts::kAttemptMarker || ui::isUiThread())
        return withOpen([&](SessionWindow& window) { window.print(text); });
    bool post = false;
    {
        const std::lock_guard lock(terminal().textsMutex);
        terminal().texts += text;
        post = !std::exchange(terminal().textsPosted, true);
    }
    if (post)
        ui::postToUiThread(&SessionWindow::showTexts);
}

void SessionWindow::showTexts()
{
    std::string texts;
    {
        const std::lock_guard lock(terminal().textsMutex);
        texts.swap(terminal().texts);
        terminal().textsPosted = false;
    }
    if (!texts.empty() && terminal().window)
        terminal().window->print(texts);
}

void SessionWindow::print(std::string_view text)
{
    if (text == contracts::kAttemptMarker) {
        beginAttempt();
    } else {
        terminal().interpreter.print(text);
        terminal().attemptInterpreter.print(text);
    }
}

std::vector<std::string> SessionWindow::latestAttempt()
{
    std::vector<std::string> lines;
    for (int row = TerminalScreen::kRows - 1; row >= 0 && lines.size() < kAttemptLines; --row) {
        const std::string line = core::stripLeft(WIN2DOS(terminal().attempt.rowText(row)));
        if (!line.empty())
            lines.insert(lines.begin(), line);
    }
    return lines;
}

bool SessionWindow::takeSkip()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    const Clock::time_point passedOn{Clock::duration(terminal().skipAskPassedOn.load())};
    if (now - passedOn >= kSkipAskPassedOn && !terminal().skipAskPosted.exchange(true)) {
        terminal().skipAskPassedOn = now.time_since_epoch().count();
        ui::postToUiThread([] {
            terminal().skipAskPosted = false;
            if (terminal().window)
                terminal().window->skipAsked();
        });
    }
    return terminal().skipPressed.exchange(false);
}

void SessionWindow::skipAsked()
{
    const bool working = channelState() == ChannelState::Working;
    skip_->setEnabled(working);
    if (working)
        skipAsked_->start();
}

void SessionWindow::endSkip()
{
    skipAsked_->stop();
    skip_->setEnabled(false);
    terminal().skipPressed = false;
}

void SessionWindow::enterEndedState()
{
    ended_ = true;
    setChannelState(ChannelState::Ending);
    message_->clear();
    endSkip();
    exit_->setText("Выход");
    exit_->setIcon(ui::icon("exit"));
    exit_->setEnabled(true);
    exit_->setFocus();
    if (result_ == RunResult::Abandoned || account::settingNumber("Interface", "AutoSeans") != 0)
        exit();
}

void SessionWindow::done(int result)
{
    if (!ended_)
        terminal().stoppedByUser = true;
    setChannelState(ChannelState::Ending);
    if (ended_)
        QDialog::done(result);
}

void SessionWindow::exit()
{
    if (!ended_)
        terminal().stoppedByUser = true;
    interrupt(ChannelState::Ending, "Завершение сеанса связи \n(это может занять некоторое время)...");
    reject();
}

void SessionWindow::interrupt(ChannelState state, const QString& message)
{
    message_->setText(message);
    setChannelState(state);
    for (QPushButton* button : {next_, skip_, exit_})
        button->setEnabled(false);
    if (stop_)
        stop_();
}

void SessionWindow::beginAttempt()
{
    if (channelState() == ChannelState::Ending)
        return;
    setChannelState(ChannelState::Working);
    terminal().clearAttempt();
    message_->clear();
    exit_->setEnabled(true);
    endSkip();
}

void SessionWindow::setChannelState(ChannelState state)
{
    terminal().state = state;
    next_->setEnabled(state != ChannelState::Ending);
}

}  // namespace linkdesk
