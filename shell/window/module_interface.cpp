#include "shell/window/module_interface.h"

#include <QAction>
#include <algorithm>

namespace shell {

CommandSet::~CommandSet()
{
    // A button may be in the middle of its own click.
    setVisible(false);
    for (const Button& button : buttons)
        button.action->deleteLater();
}

QAction* CommandSet::button(contracts::Command code) const
{
    const auto found = std::ranges::find(buttons, code, &Button::code);
    return found == buttons.end() ? nullptr : found->action;
}

void CommandSet::setVisible(bool visible) const
{
    for (const Button& button : buttons)
        button.action->setVisible(visible);
}

}  // namespace shell
