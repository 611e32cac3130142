#include "shell/commands/menu_file.h"

#include "platform/ui/text.h"
#include "shell/commands/command_runner.h"
#include "shell/user_files.h"

#include <QMenuBar>

namespace shell {
namespace {

contracts::MenuCommand commandOf(const core::SimpleRecord& record)
{
    return {record.asString("Name"), record.asString("File"), record.asString("Func"), record.asString("Param"),
            record.asString("UserMenu")};
}

}  // namespace

MenuFile::MenuFile() : task_(readLocalisedUserFile("xtm.ini")) {}

void MenuFile::fill(QMenuBar& bar) const
{
    QMenu* menu = nullptr;
    for (const core::SimpleRecord& record : task_.section("XTM")) {
        const bool enabled = !record.asInt("Disabled");
        if (const std::string title = record.asString("Menu"); !title.empty()) {
            menu = bar.addMenu(ui::toQString(title));
            menu->setEnabled(enabled);
        } else if (menu) {
            QAction* item = menu->addAction(ui::toQString(record.asString("Name")));
            item->setEnabled(enabled);
            QObject::connect(item, &QAction::triggered, [command = commandOf(record)] { runCommand(command); });
            if (record.asInt("Line"))
                menu->addSeparator();
        }
    }
}

void MenuFile::run(std::string_view section) const
{
    for (const core::SimpleRecord& record : task_.section(section))
        runCommand(commandOf(record));
}

}  // namespace shell
