#include "platform/ui/dialog.h"

#include <QApplication>

namespace ui {

QWidget* dialogParent()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

}  // namespace ui
