#pragma once

#include <QString>
#include <functional>

namespace ui {

enum class DesktopVerb { Open, Print };

/// Hands a file (by its real path) or a URL to the desktop's own program for it, and waits a few seconds at most, for
/// the opener's verdict, not for the program to end. False when no program took it.
bool openWithDesktop(const QString& target, DesktopVerb verb = DesktopVerb::Open);

/// While it lives, openWithDesktop calls its function and starts nothing.
class DesktopOverride {
public:
    using Opener = std::function<bool(const QString& target, DesktopVerb verb)>;

    explicit DesktopOverride(Opener opener);
    ~DesktopOverride();
    DesktopOverride(const DesktopOverride&) = delete;
    DesktopOverride& operator=(const DesktopOverride&) = delete;

private:
    Opener previous_;
};

}  // namespace ui
