#pragma once

// The user's part in the dialogs of a new signature key, for tests that drive them.

#include "tests/support/qt/windows.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <gmock/gmock.h>

#include <functional>

namespace enrolwizard {

/// The owner, the blocking word "Ромашка" and the password twice; a look at the dialog first.
inline ::test::ModalScript::Step ownerStep(
    const QString& surname, const QString& firstName, const QString& patronymic,
    const std::function<void(QWidget&)>& look = [](QWidget&) {})
{
    return [=](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Владелец ключа");
        dialog.findChild<QLineEdit*>("edName")->setText(surname);
        dialog.findChild<QLineEdit*>("Edit1")->setText(firstName);
        dialog.findChild<QLineEdit*>("Edit2")->setText(patronymic);
        dialog.findChild<QLineEdit*>("Edit3")->setText("Ромашка");
        dialog.findChild<QLineEdit*>("edNewPsw")->setText("пароль1");
        dialog.findChild<QLineEdit*>("edRepPsw")->setText("пароль1");
        look(dialog);
        ::test::clickButton(dialog, "Ввод");
    };
}

/// Takes the folders proposed for the keys and the certificates.
inline ::test::ModalScript::Step foldersStep(const std::function<void(QWidget&)>& look = [](QWidget&) {})
{
    return [=](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Выбор директории ключей");
        look(dialog);
        ::test::clickButton(dialog, "Каталог на жестком диске");
        ::test::clickButton(dialog, "Выбор");
    };
}

/// The passport's number and issue date, and who issued it.
inline ::test::ModalScript::Step passportStep(
    const QString& number, const QString& date = "01.02.2003",
    const std::function<void(QWidget&)>& look = [](QWidget&) {})
{
    return [=](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Данные для регистрации открытого ключа");
        dialog.findChild<QLineEdit*>("edNumber")->setText(number);
        dialog.findChild<QLineEdit*>("edDataVid")->setText(date);
        dialog.findChild<QPlainTextEdit*>("memoVidan")->setPlainText("ОВД Химки");
        look(dialog);
        ::test::clickButton(dialog, "Сохранить");
    };
}

}  // namespace enrolwizard
