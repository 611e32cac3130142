/*
 * Opens the help file through the desktop, at a topic if one is given, and reports a failure with
 * the path.
 */
#include "shell/dialogs/help_viewer.h"

#include "account/user.h"
#include "platform/os/file_system.h"
#include "platform/ui/desktop.h"
#include "platform/ui/help.h"
#include "platform/ui/paths.h"
#include "view/messages.h"

#include <QUrl>

namespace shell {

void viewHelp(int topic)
{
    const std::string path = platform::absolutePath(account::remakePath("zbr500.hlp"));
    QUrl url = QUrl::fromLocalFile(ui::realPath(path));
    // Topic 21 adds #21 to the address; the contents page needs no fragment.
    if (topic != ui::kHelpContents)
        url.setFragment(QString::number(topic));
    if (!platform::isFile(path) || !ui::openWithDesktop(url.toString()))
        wxf::wxfErrorMessage("Не удалось открыть файл справки "_dos + path);
}

}  // namespace shell
