/*
 * Turns a nested list of menu items into a QMenu, runs it modally and returns the tag of the
 * choice. Each tag travels as the data of its action, and submenus are filled by recursion.
 */
#include "shell/window/popup_menu.h"

#include "platform/ui/dialog.h"
#include "platform/ui/text.h"

#include <QMenu>

namespace shell {
namespace {

void fill(QMenu& menu, const contracts::PopupMenu& items)
{
    for (const contracts::MenuItem& item : items) {
        const QString caption = ui::toQString(item.caption);
        if (item.items.empty()) {
            QAction* action = menu.addAction(caption);
            action->setData(item.tag);
            action->setEnabled(item.enabled);
        } else {
            QMenu* inner = menu.addMenu(caption);
            inner->setEnabled(item.enabled);
            fill(*inner, item.items);
        }
        if (item.lineAfter)
            menu.addSeparator();
    }
}

}  // namespace

std::optional<int> runPopupMenu(const contracts::PopupMenu& items, contracts::ScreenPoint point)
{
    if (items.empty())
        return std::nullopt;

    QMenu menu(ui::dialogParent());
    fill(menu, items);
    const QAction* chosen = menu.exec({point.x, point.y});
    // A dismissed menu gives no action. A negative tag also counts as no choice, while 0 is a
    // valid tag.
    if (!chosen || chosen->data().toInt() < 0)
        return std::nullopt;
    return chosen->data().toInt();
}

}  // namespace shell
