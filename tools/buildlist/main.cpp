// Lists the files of the current folder with their versions, for support.

#include "platform/ui/application.h"
#include "tools/buildlist/version_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    ui::setUpApplication();
    buildlist::TfMain window;
    window.show();
    return QApplication::exec();
}
