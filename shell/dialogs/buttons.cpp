/*
 * Builds dialog buttons and the closing row, in which Enter confirms unless the cancel button has
 * the focus.
 */
#include "shell/dialogs/buttons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace shell {

QPushButton* addButton(QBoxLayout& row, const QString& caption, std::function<void()> action)
{
    auto* button = new QPushButton(caption);
    // In a dialog, Qt makes push buttons auto-default, so a focused one would take Enter from the
    // default button.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, std::move(action));
    row.addWidget(button);
    return button;
}

QBoxLayout* confirmOrCancel(QDialog& dialog, const QString& caption, std::function<void()> confirm)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    addButton(*row, caption, std::move(confirm))->setDefault(true);
    addButton(*row, "Отменить", [&dialog] { dialog.reject(); })->setAutoDefault(true);
    return row;
}

}  // namespace shell
