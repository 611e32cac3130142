/*
 * Drives the shell's table windows with keys and clicks: the table viewer, the choice of user
 * folder and the editor of people's rights. Steps queued in script run in the order in which
 * windows open, so a window opened from inside another takes the next step while the first step is
 * still under way. After a window closes, the test reads the table's current record, the returned
 * choice or the stored rights, and so checks the effect as well as the display.
 */
#include "contracts/shell_services.h"
#include "kernel/data/tables/memory/memory_table.h"
#include "shell/login/user_choice.h"
#include "shell/login/user_rights.h"
#include "shell/tests/fixture.h"

#include <QAbstractButton>

namespace shell {
namespace {

using account::Right;
using test::clickButton;
using test::pressKey;
using test::typeText;

class GridDialogs : public ShellTest {
protected:
    // Declares fields, keys and key segments before createStruct; newSegment names no key, so it
    // has to follow the newKey it belongs to. BIC numbers rise from 049999701 as the records go
    // in, so BIC order is Южный, КБ СЕВЕРБАНК, Восток, АО Север-Банк, while name order is АО
    // Север-Банк, Восток, КБ СЕВЕРБАНК, Южный. The searches and the change of index rely on that
    // difference.
    static void listBanks(core::MemoryTable& banks)
    {
        banks.newField(banks.makeDef("BANK", core::FT_STRING, 32));
        banks.newField(banks.makeDef("BIC", core::FT_STRING, 10));
        banks.newKey(core::KeyFlags::Unique, "По БИК"_dos);
        banks.newSegment(banks.field("BIC"));
        banks.newKey(core::KeyFlags::Unique, "По названию"_dos);
        banks.newSegment(banks.field("BANK"));
        banks.createStruct("banks");
        int bic = 49999700;
        for (const std::string_view name : {"Южный"_dos, "КБ СЕВЕРБАНК"_dos, "Восток"_dos, "АО Север-Банк"_dos}) {
            banks.field("BANK") = name;
            banks.field("BIC") = '0' + std::to_string(++bic);
            banks.insertRecord();
        }
    }

    // Opens the rights base anew, so the answer is what was stored and not what an editor
    // displayed. An unknown person and a wrong password both give nullopt.
    static std::optional<Grant> grantOf(const Credentials& person)
    {
        ZBR_Rights rights = userRightsBase();
        EXPECT_EQ(rights.open(), RightsResult::Ok);
        return rights.login(person.name, person.password) == RightsResult::Ok ? rights.getRight() : std::nullopt;
    }
};

TEST_F(GridDialogs, TheViewerSearchesTheFocusedColumn)
{
    const test::LoggedIn session(practice);
    core::MemoryTable banks;
    listBanks(banks);
    const auto current = [&] { return banks.field("BANK").asString(); };

    script
        .then([&](QWidget& viewer) {
            EXPECT_EQ(viewer.windowTitle(), "Выбор банка. По БИК");
            // The letter opens the search prompt, and the next step completes it to север-банк
            // before this line returns. The search passes over case and hyphens, so it fits both
            // КБ СЕВЕРБАНК and АО Север-Банк, found in BIC order.
            typeText("с");
            EXPECT_EQ(current(), "КБ СЕВЕРБАНК"_dos);
            test::saveScreenshot(viewer, "shell-table-viewer");
            pressKey(Qt::Key_F7);
            EXPECT_EQ(current(), "АО Север-Банк"_dos);
            // No further match follows, so the box "Значение не найдено" appears and the current
            // record stays.
            pressKey(Qt::Key_F7);
            EXPECT_EQ(current(), "АО Север-Банк"_dos);
            // After the failed search F7 starts again from the top and reaches КБ СЕВЕРБАНК, which
            // Return then chooses.
            pressKey(Qt::Key_F7);
            pressKey(Qt::Key_Return);
        })
        .then([](QWidget&) { typeText("евер-банк\n"); })
        .answer("Значение не найдено");
    EXPECT_TRUE(service(contracts::kShowTable)("Выбор банка"_dos, banks, true));
    EXPECT_EQ(current(), "КБ СЕВЕРБАНК"_dos);
}

TEST_F(GridDialogs, TheViewerChangesTheIndex)
{
    const test::LoggedIn session(practice);
    core::MemoryTable banks;
    listBanks(banks);
    script
        .then([](QWidget& viewer) {
            // F5 opens the list of indexes, handled by the second step: one Down leads from По БИК
            // to По названию. The title is checked after that list has closed.
            pressKey(Qt::Key_F5);
            EXPECT_EQ(viewer.windowTitle(), "Банки. По названию");
            // With false as the last argument the viewer is for looking only. Return must leave it
            // open, or there would be no Закрыть to click.
            EXPECT_FALSE(test::findButton(viewer, "Выбрать"));
            pressKey(Qt::Key_Return);
            clickButton(viewer, "Закрыть");
        })
        .then([](QWidget&) {
            pressKey(Qt::Key_Down);
            pressKey(Qt::Key_Return);
        });
    EXPECT_FALSE(service(contracts::kShowTable)("Банки"_dos, banks, false));
    EXPECT_EQ(banks.field("BANK").asString(), "АО Север-Банк"_dos);
}

TEST_F(GridDialogs, AFileIsViewedWithTheColumnsOfItsDefinition)
{
    // The column definition is found by the table's own name, post.ini for post.dat.
    practice.writeUserFile("post.ini", "[DBF_Def]\nField = NONE\n[DBF_Def]\nField = NAME\nName = Название\n");
    const test::LoggedIn session(practice);

    // The search finds the name only if that column, not LOGIN, comes first.
    script
        .then([](QWidget& viewer) {
            typeText("у");
            clickButton(viewer, "Закрыть");
        })
        .then([](QWidget&) { typeText("чебный\n"); });
    service(contracts::kViewDbf)("Адреса"_dos, "data\\users\\default\\post.dat");

    // Named as this system writes paths, with the folders as they are on the disk.
    script.answer(QString::fromStdString("Ошибка открытия таблицы '" + practice.path("DATA/none.dbf") + "'"));
    service(contracts::kViewDbf)({}, "data\\none.dbf");
}

TEST_F(GridDialogs, TheUserChoiceStartsOnTheCurrentFolder)
{
    // A folder is offered with or without a zbr.ini, and OMEGA comes back in upper case although
    // it was written in lower case.
    practice.write("DATA/USERS/alpha/zbr.ini", "[SetPlat]\nNAME_PLAT = ЗАО Альфа\n");
    practice.write("DATA/USERS/omega/readme.txt", "");
    practice.write("DATA/USERS/plain.txt", "");
    const test::LoggedIn session(practice);

    script.then([](QWidget& window) {
        pressKey(Qt::Key_Down);
        test::saveScreenshot(window, "shell-user-choice");
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(chooseUser(), "OMEGA");

    // The list opens on DEFAULT again although OMEGA was chosen before, so a choice alone does not
    // change the current folder. Escape gives no choice.
    script.then([](QWidget&) { pressKey(Qt::Key_Return); }).then([](QWidget&) { pressKey(Qt::Key_Escape); });
    EXPECT_EQ(chooseUser(), "DEFAULT");
    EXPECT_EQ(chooseUser(), std::nullopt);
}

TEST_F(GridDialogs, TheAdministratorAddsEmpowersAndDeletesPeople)
{
    const Credentials boris = practice.addPerson({"Борис"_dos, ""}, Right::View);
    const test::LoggedIn session(practice);
    script
        .then([](QWidget& editor) {
            EXPECT_FALSE(test::findButton(editor, "Создание"));
            clickButton(editor, "Добавить");
            // Остальные cannot be found for a new person but must be there when the loop reaches
            // it, so the order of the clicks matters: Удаление, the right it extends, is ticked
            // earlier.
            EXPECT_FALSE(test::findButton(editor, "Остальные"));
            for (const char* box : {"Создание", "Удаление", "Обработка", "Экспорт", "Остальные"})
                clickButton(editor, box);
            test::saveScreenshot(editor, "shell-rights");
            clickButton(editor, "Сохранить права");
            clickButton(editor, "Выход");
        })
        .then([](QWidget&) { typeText("Анна\tключ\tключ\n"); })
        .answer("Права записаны");
    service(contracts::kRights)("Права"_dos, {});
    const Right ticked = Right::Create | Right::Delete | Right::Process | Right::Export | Right::DeleteOthers;
    // The administrator is number 1 and Борис 2, so Анна gets 3.
    EXPECT_EQ(grantOf({"Анна"_dos, "ключ"_dos}), (Grant{ticked, 3}));

    script
        .then([](QWidget& editor) {
            // Down leads to Борис, who has Просмотр alone. Once he is deleted the editor stands on
            // Анна, recognised by the Экспорт ticked for her above.
            pressKey(Qt::Key_Down);
            EXPECT_TRUE(test::findButton(editor, "Просмотр")->isChecked());
            clickButton(editor, "Удалить");
            EXPECT_TRUE(test::findButton(editor, "Экспорт")->isChecked());
            clickButton(editor, "Выход");
        })
        .answer("Удалить 'Борис' ?", "Да");
    service(contracts::kRights)({}, {});
    EXPECT_EQ(grantOf(boris), std::nullopt);
}

TEST_F(GridDialogs, ChangingAPasswordDoesNotSaveTheTicks)
{
    const test::LoggedIn session(practice);
    script
        .then([](QWidget& editor) {
            // Takes away the administrator's own tick without saving it. The password change that
            // follows must store the password and leave the right as it was.
            clickButton(editor, "Администратор");
            clickButton(editor, "Сменить пароль");
            clickButton(editor, "Выход");
        })
        .then([](QWidget&) { typeText("new\tnew\n"); })
        .answer("Пароль изменен");
    service(contracts::kRights)({}, {});
    EXPECT_EQ(grantOf({std::string(kAdministrator), "new"}), (Grant{Right::Administrator, 1}));
}

TEST_F(GridDialogs, OthersSeeOnlyThePasswordButton)
{
    const test::LoggedIn session(practice, practice.addPerson({"Анна"_dos, ""}, Right::Settings));
    script.then([](QWidget& window) {
        // findChildren also returns hidden widgets, so the editor's other buttons must not have
        // been created at all, not merely hidden.
        EXPECT_EQ(window.findChildren<QAbstractButton*>().size(), 2);
        EXPECT_TRUE(test::findButton(window, "Сменить пароль"));
        test::saveScreenshot(window, "shell-own-password");
        pressKey(Qt::Key_Escape);
    });
    service(contracts::kRights)({}, {});
}

}  // namespace
}  // namespace shell
