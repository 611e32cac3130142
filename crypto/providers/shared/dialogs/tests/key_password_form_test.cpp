#include "crypto/providers/shared/dialogs/key_password_form.h"
#include "crypto/providers/shared/dialogs/signature_kind_form.h"
#include "tests/support/qt/windows.h"
#include "tests/support/user/message_boxes.h"

#include <QLineEdit>
#include <gmock/gmock.h>

namespace providers {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(KeyPasswordForm, JudgesTheNewPasswordButNeverTheOldOne)
{
    const struct {
        KeyFormMode mode;
        const char *typed, *repeated;
        PasswordComplaint complaint;
    } cases[] = {
        {KeyFormMode::NewKey, "12345", "12345", PasswordComplaint::TooShort},
        {KeyFormMode::NewKey, "123456", "123456", PasswordComplaint::None},
        {KeyFormMode::NewKey, "123456", "123457", PasswordComplaint::Differs},
        {KeyFormMode::ChangePassword, "", "x", PasswordComplaint::Differs},
        {KeyFormMode::ChangePassword, "пароль", "пароль", PasswordComplaint::None},
        {KeyFormMode::EnterPassword, "", "other", PasswordComplaint::None},
    };
    for (const auto& [mode, typed, repeated, complaint] : cases)
        EXPECT_EQ(judgePasswords(mode, typed, repeated), complaint) << typed << " / " << repeated;
}

TEST(KeyPasswordForm, NewKeyStaysOpenUntilThePasswordIsLongEnough)
{
    test::MessageBoxes boxes;
    test::ModalScript script;
    script.then([&](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "Параметры ключа");
        EXPECT_EQ(test::labelsOf(form), "Имя владельца\nНовый пароль\nПароль повторно");
        const auto edits = form.findChildren<QLineEdit*>();
        const auto retype = [](QLineEdit* edit, const QString& text) {
            edit->clear();
            edit->setFocus();
            test::typeText(text);
        };
        test::typeText("\n");
        EXPECT_TRUE(boxes.messages.empty() && boxes.errors.empty());
        EXPECT_TRUE(edits[0]->hasFocus());
        test::typeText("Иванов Иван\t12345\t12345\n");
        EXPECT_THAT(boxes.messages, ElementsAre("Длина пароля должна быть минимум 6 знаков !"));
        edits[3]->clear();
        retype(edits[2], "654321\t654320\n");
        EXPECT_THAT(boxes.errors, ElementsAre("Новый пароль и повторно введеный должны быть одинаковы !"));
        EXPECT_TRUE(edits[2]->hasFocus());
        test::saveScreenshot(form, "key-password-new");
        retype(edits[3], "654321\n");
    });
    const auto values = runKeyForm(KeyFormMode::NewKey);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->name, "Иванов Иван");
    EXPECT_EQ(values->newPassword, "654321");
    EXPECT_EQ(values->oldPassword, "");
}

TEST(KeyPasswordForm, OtherModesShowTheNameAndTakeAnyOldPassword)
{
    test::MessageBoxes boxes;
    test::ModalScript script;
    script.then([](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "Параметры ключа");
        EXPECT_TRUE(form.findChildren<QLineEdit*>().at(0)->isReadOnly());
        test::typeText("\tновый1\tновый1\n");
        test::saveScreenshot(form, "key-password-change");
    });
    const auto changed = runKeyForm(KeyFormMode::ChangePassword, "Петров");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->name, "Петров");
    EXPECT_EQ(changed->oldPassword, "");
    EXPECT_EQ(changed->newPassword, "новый1");

    script.then([](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "Введите пароль");
        EXPECT_EQ(test::labelsOf(form), "Имя владельца\nПароль");
        test::saveScreenshot(form, "key-password-enter");
        test::typeText("\n");
    });
    EXPECT_TRUE(runKeyForm(KeyFormMode::EnterPassword, "Петров"));

    script.then([](QWidget& form) { test::clickButton(form, "Отмена"); });
    EXPECT_FALSE(runKeyForm(KeyFormMode::NewKey));
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(boxes.messages, IsEmpty());
}

TEST(SignatureKindForm, GivesTheRoleOfTheChoice)
{
    test::ModalScript script;
    script.then([](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "Выбор типа подписи");
        test::clickButton(form, "2-я подпись");
        test::clickButton(form, "Сохранить");
    });
    EXPECT_EQ(chooseSignatureKind(), contracts::SignerRole::Second);
    script.then([](QWidget& form) { test::clickButton(form, "Сохранить"); });
    EXPECT_EQ(chooseSignatureKind(), contracts::SignerRole::First);
    script.then([](QWidget& form) { test::clickButton(form, "Отменить"); });
    EXPECT_EQ(chooseSignatureKind(), std::nullopt);
}

}  // namespace
}  // namespace providers
