#include "tests/support/main_window/main_window.h"

#include "contracts/shell_services.h"

#include <QMainWindow>

// The shell's export, which the plug-ins bind in the main program.
EXPORTED QWidget* _GET_MAIN_APPLICATION()
{
    return test::mainWindow();
}
CHECK_EXPORT(contracts::kGetMainApplication, _GET_MAIN_APPLICATION);

namespace test {

QWidget* mainWindow()
{
    static QMainWindow window;
    return &window;
}

}  // namespace test
