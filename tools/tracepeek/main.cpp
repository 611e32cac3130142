// Turns the log of the last import, in the current folder, into a report.

#include "platform/ui/application.h"
#include "tools/tracepeek/totals_window.h"

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    ui::setUpApplication();
    return tracepeek::TForm16().exec() == QDialog::Accepted ? EXIT_SUCCESS : EXIT_FAILURE;
}
