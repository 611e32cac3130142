// Starts as the program does and ends the moment its main window has been shown, so that a parent can time the start
// and read the memory it took.
//
//     startup_probe INSTALLATION NAME PASSWORD         frontdesk on that installation, logged in without the window
//     startup_probe --job INSTALLATION NAME PASSWORD   a print job there that prints nothing: all that a start does
//                                                      without the main window, the sweep of what a crash left too
//     startup_probe --empty                            an empty Qt window, the baseline

#include "platform/ui/application.h"
#include "shell/startup/program.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdlib>
#include <string_view>

namespace {

/// Ends the process once the first main window has been shown and the events of its showing are done.
class EndWhenShown : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMainWindow*>(watched))
            QTimer::singleShot(0, [] { std::_Exit(0); });
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", false);
    setenv("QT_LOGGING_RULES", "default.warning=false", false);
    QApplication application(argc, argv);
    EndWhenShown ending;
    application.installEventFilter(&ending);

    if (argc == 2 && std::string_view(argv[1]) == "--empty") {
        QMainWindow window;
        window.show();
        return QApplication::exec();
    }
    ui::setUpApplication();
    if (argc == 5 && std::string_view(argv[1]) == "--job") {
        // A type that no form prints, so that the job ends as soon as the start is done.
        const shell::StartJob job{shell::StartMode::PrintView, 444, std::string(argv[2]) + "none.txt"};
        const shell::Outcome outcome =
            shell::runProgram({.installation = argv[2], .person = {argv[3], argv[4]}, .job = job});
        return outcome.code == shell::ExitCode::Ok ? 0 : 1;
    }
    if (argc != 4)
        return 2;
    std::ignore = shell::runProgram({.installation = argv[1], .person = {argv[2], argv[3]}});
    return 1;  // the window was never shown
}
