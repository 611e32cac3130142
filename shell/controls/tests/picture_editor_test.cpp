/*
 * Plays strings of keys into a PictureEditor and compares the text it ends up with, then checks
 * the field rules and the character filter. The cases sit in tables, and each editor case builds a
 * fresh editor, sets a value, plays the keys and compares. The checks are EXPECT ones, so a
 * failing case prints its own data and the rest of the table still runs.
 */
#include "shell/controls/picture_editor.h"

#include "shell/controls/input_rules.h"
#include <gmock/gmock.h>
#include <map>

namespace controls {
namespace {

/// In the keys, < > ^ $ are Left, Right, Home and End; \b is Backspace, ! Delete and % Insert.
std::string afterKeys(PictureEditor editor, std::string_view keys)
{
    using enum PictureEditor::Move;
    // These four characters, and '\b', ! and % below, are commands here, so a case cannot type
    // them as data. Any other character, '-' and '.' included, goes to type().
    const std::map<char, PictureEditor::Move> moves = {{'<', Left}, {'>', Right}, {'^', Home}, {'$', End}};
    for (const char key : keys) {
        if (moves.contains(key))
            editor.move(moves.at(key));
        else if (key == '\b')
            editor.backspace();
        else if (key == '!')
            editor.deleteForward();
        else if (key == '%')
            editor.toggleInsertMode();
        else
            editor.type(key);
    }
    return editor.text();
}

TEST(PictureEditor, EditsThroughThePicture)
{
    // setValue() leaves the value selected, so a first typed 5 replaces all of -999-99, sign
    // included, and gives 5-00; a refused x leaves the value whole. Cases that edit inside a value
    // move with ^ or $ first. In size 9, 1234567 ends as 1,234-00 because 5, 6 and 7 find no room.
    // In the date case $\b7^>>0! the 7 takes the place of the last 6, 0 overwrites the 1 of the
    // month, and Delete leaves a blank, not a shift: 26.0 .2027.
    const struct {
        std::string_view picture;
        int size;
        std::string_view value, keys, shown;
    } cases[] = {
        {"~m-2", 26, "", "", "0-00"},
        {"~m-2", 26, "", "1234.50", "1,234-50"},
        {"~m-2", 26, "", "1000000,07", "1,000,000-07"},
        {"~m-2", 26, "", ".25", "0-25"},
        {"~m-2", 26, "", "-12", "-12-00"},
        {"~{999,}99[9@-(99@)]!-.", 18, "", "1234-50", "1,234-50"},
        {"~m-2", 26, "-999-99", "5", "5-00"},
        {"~m-2", 26, "999-99", "x", "999-99"},
        {"~m-2", 26, "", "1234\b\b9", "129-00"},
        {"~m-2", 26, "", "7\b\b8", "8-00"},
        {"~m-2", 26, "", "1.50\b", "1-05"},
        {"~m-2", 26, "1,234-50", "^!", "234-50"},
        {"~m-2", 26, "1,234-50", "^98", "981,234-50"},
        {"~m-2", 26, "1,234-50", "$<<!", "123-50"},
        {"~m-2", 9, "", "1234567", "1,234-00"},
        {"~m,4", 26, "0,0000", "2.1500", "2,1500"},
        {"~f10.2", 14, "123.456", "$<<9", "1239.45"},
        {"~i5", 7, "", "1234567", "12345"},
        {"~i5", 7, "", "007", "7"},
        {"~i5", 7, "", "12--3-", "-123"},
        {"~i1", 3, "", "45", "5"},
        {"d.", 11, "", "", "  .  .    "},
        {"d.", 11, "", "01022003", "01.02.2003"},
        {"d.", 11, "26.12.2026", "01.02.-20039", "01.02.2003"},
        {"d.", 11, "26.12.2026", "$\b7^>>0!", "26.0 .2027"},
        {"t:", 9, "", "12:34:56", "12:34:56"},
        {"{#}", 5, "", "a-0.bcd", "a-0.b"},
        {"{#}", 5, "abcdefg", "", "abcde"},
        {"{#}", 9, "abcd", "^>X%YZW", "aXYZW"},
        {"{#}", 9, "007 ", "$!^0", "0007"},
        {"R5", 5, "", "ab c", "ABC"},
        {"[AA-999]", 6, "", "ab12^!", " b-120"},
        {"99^99", 4, "", "any text", "any "},
    };
    for (const auto& [picture, size, value, keys, shown] : cases) {
        PictureEditor editor(picture, size);
        editor.setValue(value);
        EXPECT_EQ(afterKeys(editor, keys), shown) << picture << ' ' << keys;
    }
}

TEST(PictureEditor, PastesAnAmountAsTypedOrAsShown)
{
    // The comma marks the fraction in the second text but groups the thousands in the third, and
    // both must give the same amount.
    for (const std::string_view clipboard : {"1234.50", "1 234,50", "1,234-50"}) {
        PictureEditor editor("~m-2", 26);
        editor.paste(clipboard);
        EXPECT_EQ(editor.text(), "1,234-50") << clipboard;
    }
}

TEST(InputRules, GiveTheFirstComplaint)
{
    using enum InputFormatType;
    // The limits must compare as values. 65586 is 50 when cut to 16 bits and 4294967346 is 50 when
    // cut to 32, and either would slip under 100. As plain text 999-99 sorts after 1,000-00, and
    // 01.02.2020 before 02.01.2020.
    const struct {
        InputRules rules;
        std::string_view value, error;
    } cases[] = {
        {{frmInt, true}, "0", "Не заполнено поле"},
        {{frmMoney, true}, "0-00", "Не заполнено поле"},
        {{frmDate, true}, "  .  .    ", "Не заполнено поле"},
        {{frmString, true}, "  ", "Не заполнено поле"},
        {{frmDate}, "  .  .    ", ""},
        {{frmDate}, "31.02.2004", "Ошибочное значение даты"},
        {{frmTime}, "24:00:00", "Ошибочное значение времени"},
        {{frmLong, false, "10"_win}, "5", "Значение не может быть меньше 10"},
        {{frmInt, false, {}, "100"_win}, "65586", "Значение не может быть больше 100"},
        {{frmLong, false, {}, "100"_win}, "4294967346", "Значение не может быть больше 100"},
        {{frmMoney, false, "0-01"_win, "1,000-00"_win}, "999-99", ""},
        {{frmDate, false, "02.01.2020"_win}, "01.02.2020", ""},
    };
    for (const auto& [rules, value, error] : cases)
        EXPECT_EQ(platform::toUtf8(rules.errorOf(value, value)), error) << value;
}

TEST(InputRules, FiltersNameClassesAndListCharacters)
{
    const auto admitted = [](const WinText& filter) {
        // In the Windows encoding each of these characters is one byte, so erasing by byte never
        // splits a character. In UTF-8 it would.
        std::string bytes = "5aZяЯ.\"$№"_win.bytes();
        std::erase_if(bytes, [&](char character) { return !filterAdmits(filter, character); });
        return platform::toUtf8(WinText::fromBytes(bytes));
    };
    EXPECT_EQ(admitted({}), "5aZяЯ.\"$№");
    EXPECT_EQ(admitted("9$."_win), "5.");
    EXPECT_EQ(admitted("Lr"_win), "Zя");
    // The letter Z itself is not admitted, so Z in a filter names a class of characters and does
    // not stand for itself.
    EXPECT_EQ(admitted("lRZ$№"_win), "aЯ.\"$№");
}

}  // namespace
}  // namespace controls
