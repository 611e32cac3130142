#pragma once

#include <QDialog>
#include <QDialogButtonBox>

namespace providers {

/// The last row of the choosers: "Выбор", which Enter presses and which accepts, and "Отмена".
QDialogButtonBox* choiceButtons(QDialog& dialog);

}  // namespace providers
