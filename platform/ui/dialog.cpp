#include "platform/ui/dialog.h"

#include <QApplication>
#include <QMainWindow>

namespace ui {

QWidget* dialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;

    // A command chosen from a menu with the keyboard may run before the window has the focus back.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QMainWindow*>(window))
            return window;
    }
    return nullptr;
}

}  // namespace ui
