#include "platform/ui/application.h"
#include "tests/support/folders.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);

    // Window placement and other workstation state must not reach the developer's own.
    const test::TempFolder home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        setenv(variable, home.path().c_str(), true);
    setenv("QT_QPA_PLATFORM", "offscreen", false);

    const QApplication application(argc, argv);
    ui::setUpApplication();
    return RUN_ALL_TESTS();
}
