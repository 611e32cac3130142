/*
 * Checks how the parts of an owner's name are joined and which complaint an input earns first.
 * Each case runs one input through checkKeyOwner() for one form and compares the text, the field
 * to focus and the kind of message; no dialog is opened.
 */
#include "enrol/wizard/key_owner_dialog.h"

#include <gmock/gmock.h>

namespace enrolwizard {
namespace {

TEST(KeyOwner, JoinsTheTrimmedPartsWithSingleBlanks)
{
    EXPECT_EQ(ownerName({" Иванов "_win, "Иван"_win, " Петрович"_win}), "Иванов Иван Петрович"_win);
    // An empty part keeps its separator, so a missing first name leaves two blanks.
    EXPECT_EQ(ownerName({"Иванов"_win, {}, "Петрович"_win}), "Иванов  Петрович"_win);
}

TEST(KeyOwner, IsCheckedInTheOrderOfTheInputs)
{
    // 22 + 20 + 20 characters and two blanks make exactly 64, the longest name accepted; one more
    // S makes 65.
    const WinText surname22 = WinText::fromBytes(std::string(22, 'S'));
    const WinText name20 = WinText::fromBytes(std::string(20, 'N'));
    const WinText good = "секрет"_win;
    // The repeated password counts for NewKey only: a differing case is refused there, while the
    // Password form accepts an empty one.
    const struct {
        KeyOwnerInput input;
        KeyOwnerForm form;
        std::string complaint;
        KeyOwnerInputField focus;
    } cases[] = {
        {{"  "_win, {}, {}, "слово"_win, good, good},
         KeyOwnerForm::NewKey,
         "Введите значение",
         KeyOwnerInputField::Surname},
        {{surname22, name20, name20, "слово"_win, good, good}, KeyOwnerForm::NewKey, "", {}},  // 64 characters
        {{surname22 + "S"_win, name20, name20, "слово"_win, good, good},
         KeyOwnerForm::Password,
         "ФИО пользователя превышает 64 символа.\nПользуйтесь сокращениями.",
         KeyOwnerInputField::Surname},
        {{"Иванов"_win, {}, {}, " "_win, good, good},
         KeyOwnerForm::NewKey,
         "Введите значение",
         KeyOwnerInputField::BlockWord},
        {{"Иванов"_win, {}, {}, "слово"_win, good, "секреТ"_win},
         KeyOwnerForm::NewKey,
         "Новый пароль и повторно введеный должны быть одинаковы !",
         KeyOwnerInputField::Password},
        {{"Иванов"_win, {}, {}, "слово"_win, good, {}}, KeyOwnerForm::Password, "", {}},
        {{"Иванов"_win, {}, {}, "слово"_win, "секрет?"_win, "секрет?"_win, true},
         KeyOwnerForm::NewKey,
         "Пароль содержит символы, которых нет в кодировке Windows",
         KeyOwnerInputField::Password},
        {{"Иванов"_win, {}, {}, "слово"_win, "пятьё"_win, "пятьё"_win},
         KeyOwnerForm::NewKey,
         "Длина пароля должна быть минимум 6 знаков !",
         KeyOwnerInputField::None},
    };
    for (const auto& [input, form, complaint, focus] : cases) {
        const auto found = checkKeyOwner(input, form);
        EXPECT_EQ(found ? platform::toUtf8(found->text) : "", complaint) << platform::toUtf8(input.surname);
        if (found) {
            EXPECT_EQ(found->focus, focus) << complaint;
            // A complaint that points to no field, here the five-character password, is the one
            // marked as information.
            EXPECT_EQ(found->information, focus == KeyOwnerInputField::None) << complaint;
        }
    }
}

}  // namespace
}  // namespace enrolwizard
