/*
 * The frame shared by the settings dialogs, with helpers for their buttons and layouts. A derived
 * class fills body() in its constructor; exec() then adds the buttons below, and accept() closes
 * the dialog once save() has succeeded.
 */
#include "modules/tunedesk/common/settings_dialog.h"

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"

#include <QBoxLayout>

namespace tunedesk {
namespace {

QBoxLayout* filled(QBoxLayout* layout, std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets) {
        if (widget)
            layout->addWidget(widget);
        else
            layout->addStretch();
    }
    return layout;
}

}  // namespace

SettingsDialog::SettingsDialog(std::string_view title, bool maySave)
    : QDialog(ui::dialogParent()), body_(new QVBoxLayout(this)), maySave_(maySave)
{
    setWindowTitle(ui::toQString(title));
}

// The buttons are made last, so that they are last for the Tab key too.
int SettingsDialog::exec()
{
    QDialogButtonBox* buttons = ui::makeButtons(*this, "Сохранить");
    // Relies on the save button being the first in the box.
    buttons->buttons().front()->setEnabled(maySave_);
    body_->addWidget(buttons);
    return QDialog::exec();
}

void SettingsDialog::accept()
{
    // Checks the permission itself, whatever led here. When save() returns false, the dialog stays
    // open with what was entered.
    if (maySave_ && save())
        QDialog::accept();
}

QPushButton* makeButton(const QString& caption, std::function<void()> action)
{
    auto* button = new QPushButton(caption);
    // In a QDialog push buttons are auto-default, so Enter could otherwise press this one.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, std::move(action));
    return button;
}

QPushButton* makeIconButton(std::string_view icon, const QString& hint, std::function<void()> action)
{
    QPushButton* button = makeButton({}, std::move(action));
    button->setIcon(ui::icon(icon));
    button->setToolTip(hint);
    // The button has no caption, so the hint also serves as its name for screen readers.
    button->setAccessibleName(hint);
    return button;
}

QBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    return filled(new QHBoxLayout, widgets);
}

QBoxLayout* column(std::initializer_list<QWidget*> widgets)
{
    return filled(new QVBoxLayout, widgets);
}

}  // namespace tunedesk
