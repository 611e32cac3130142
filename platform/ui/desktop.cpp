#include "platform/ui/desktop.h"

#include <QProcess>

namespace ui {
namespace {

bool startDesktopProgram(const QString& target, DesktopVerb verb)
{
    const QString neverAnOption = target.startsWith('-') ? "./" + target : target;
    return QProcess::startDetached(verb == DesktopVerb::Print ? "lp" : "xdg-open", {neverAnOption});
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
