#pragma once

#include "tests/support/folders.h"

#include <QApplication>
#include <cstdlib>
#include <optional>

namespace bench {

/// Qt for a measurement that needs windows: offscreen, and away from the developer's own settings.
class Application {
public:
    Application()
    {
        setenv("XDG_CONFIG_HOME", home_.path().c_str(), true);
        setenv("QT_QPA_PLATFORM", "offscreen", true);
        setenv("QT_LOGGING_RULES", "default.warning=false", true);
        application_.emplace(argumentCount_, arguments_);
    }

private:
    test::TempFolder home_;
    int argumentCount_ = 1;
    char name_[6] = "bench";
    char* arguments_[1] = {name_};
    std::optional<QApplication> application_;
};

}  // namespace bench
