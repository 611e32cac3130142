#include "platform/ui/desktop.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

namespace ui {
namespace {

/// xdg-open fails a moment after it starts when no program takes the file; without a desktop environment it runs
/// until the program that it started is closed. An opener still running after this long has found its program.
constexpr int kOpenerVerdictMilliseconds = 3000;

/// Sleeps until the opener ends or the time is up. Paint events go on, so the window does not look hung, but no
/// key or click reaches it meanwhile.
void awaitVerdict(QProcess& opener)
{
    QEventLoop loop;
    QObject::connect(&opener, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kOpenerVerdictMilliseconds, &loop, &QEventLoop::quit);
    if (opener.state() != QProcess::NotRunning) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QGuiApplication::restoreOverrideCursor();
    }
}

bool startDesktopProgram(const QString& target, DesktopVerb verb)
{
    const QString neverAnOption = target.startsWith('-') ? "./" + target : target;
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    opener->start(verb == DesktopVerb::Print ? "lp" : "xdg-open", {neverAnOption});
    if (!opener->waitForStarted()) {
        delete opener;
        return false;
    }
    awaitVerdict(*opener);
    if (opener->state() != QProcess::NotRunning) {
        QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
        return true;
    }
    const bool opened = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
    delete opener;
    return opened;
}

DesktopOverride::Opener& currentOpener()
{
    static DesktopOverride::Opener opener = startDesktopProgram;
    return opener;
}

}  // namespace

bool openWithDesktop(const QString& target, DesktopVerb verb)
{
    return currentOpener()(target, verb);
}

DesktopOverride::DesktopOverride(Opener opener) : previous_(std::exchange(currentOpener(), std::move(opener))) {}

DesktopOverride::~DesktopOverride()
{
    currentOpener() = std::move(previous_);
}

}  // namespace ui
