/*
 * Checks who gets in and who may change the rights of others. The Login tests call logIn directly,
 * without a LoggedIn session, so their fixture sets up the data path and message boxes itself; the
 * tests of the rights commands open a session and work on a ZBR_Rights object. Windows and
 * refusals are scripted before the call that raises them. The outcome is then read from the
 * account state, login.ini or a fresh login.
 */
#include "account/user.h"
#include "platform/os/file_system.h"
#include "shell/dialogs/messages.h"
#include "shell/login/login.h"
#include "shell/login/rights_commands.h"
#include "shell/login/user_rights.h"
#include "shell/tests/fixture.h"

#include <QComboBox>

namespace shell {
namespace {

using account::Right;
using test::typeText;

const Credentials kAnna{"Анна"_dos, "секрет"_dos};

class Login : public ShellTest {
protected:
    Login()
    {
        account::setDefaultPath(practice.storedPath());
        installMessageBoxes();
    }

    // Closes the data after every attempt, successful or not, so that one test can log in several
    // times. What the account functions report afterwards still describes the last login.
    static std::optional<Credentials> run(const Credentials& offered = {}, std::string_view profile = "DEFAULT")
    {
        const std::optional<Credentials> person = logIn(profile, offered);
        closeData();
        return person;
    }

    [[nodiscard]] std::string loginFile() const { return practice.storedPath("DATA/USERS/DEFAULT/login.ini"); }
};

TEST_F(Login, FirstStartAsksForAPasswordAndLaterOnesShowTheWindow)
{
    // The pair ключ and клюв differs, which brings up the box; the editor then stays open and
    // takes the second pair from its first field on.
    script
        .then([](QWidget& editor) {
            test::saveScreenshot(editor, "shell-first-password");
            typeText("ключ\tклюв\n");
            typeText("ключ\tключ\n");
        })
        .answer("РАЗНЫЕ пароли");
    EXPECT_EQ(run(), (Credentials{std::string(kAdministrator), "ключ"_dos}));
    EXPECT_EQ(account::getUserRights(), Right::Administrator);
    // Setting the first password does not write the remembered name; the login through the window
    // further down does.
    EXPECT_FALSE(platform::exists(loginFile()));

    script
        .then([](QWidget& window) {
            EXPECT_EQ(window.windowTitle(), "Вход в систему");
            // A wrong password leaves the window open for another try, so the next line types into
            // the same field.
            typeText("клюв\n");
            test::saveScreenshot(window, "shell-login");
            typeText("ключ\n");
        })
        .answer("Неверный пароль");
    EXPECT_TRUE(run());
    EXPECT_TRUE(platform::exists(loginFile()));
}

TEST_F(Login, IsSilentWithTheRightPasswordAndRemembersTheName)
{
    practice.addPerson(kAnna, Right::View | Right::Print);
    EXPECT_EQ(run(kAnna), kAnna);
    EXPECT_EQ(account::getUserNum(), 2);
    EXPECT_EQ(account::getUserRights(), Right::View | Right::Print);
    EXPECT_EQ(account::getFullName(), kAnna.name);

    // The silent login above stored Анна, so the window offers her name. A wrong offered password
    // does not end the login by itself: the window opens, and Escape gives up.
    script.then([](QWidget& window) {
        EXPECT_EQ(window.findChild<QComboBox*>()->currentText(), "Анна");
        test::pressKey(Qt::Key_Escape);
    });
    EXPECT_FALSE(run({kAnna.name, "wrong"}));
}

TEST_F(Login, LeavesTheFileAloneWhenTheSameNameLogsInAgain)
{
    practice.addPerson(kAnna, Right::View);
    practice.writeUserFile("login.ini", "[Default]\nLogin = Анна\n");
    // Compares the whole contents, so a rewrite that altered no more than spacing or line ends
    // would show up too.
    const std::optional<std::string> before = platform::readFile(loginFile());
    ASSERT_TRUE(before);
    EXPECT_EQ(run(kAnna), kAnna);
    EXPECT_EQ(platform::readFile(loginFile()), before);
}

TEST_F(Login, ShowsARememberedNameThatIsGone)
{
    practice.addPerson(kAnna, Right::View);
    // Nobody called Борис was added, yet the window still offers the remembered name and finds out
    // at Enter.
    practice.writeUserFile("login.ini", "[Default]\nLogin = Борис\n");
    script
        .then([](QWidget& window) {
            typeText("\n");
            test::clickButton(window, "Отменить");
        })
        .answer("Пользователь не найден");
    EXPECT_FALSE(run());
}

TEST_F(Login, EndsWhenTheUserFolderOrTheRightsAreMissing)
{
    // A missing folder brings two boxes, first for the user and then for the rights.
    script.answer("Ошибка инициализации пользователя 'NOBODY'").answer("Невозможно открыть каталог прав");
    EXPECT_FALSE(run({}, "NOBODY"));

    // Here the folder exists and just the rights file is gone, so the second box comes alone.
    ASSERT_TRUE(platform::removeFile(practice.storedPath("DATA/USERS/DEFAULT/rights.dat")));
    script.answer("Невозможно открыть каталог прав");
    EXPECT_FALSE(run());
}

class RightsCommands : public ShellTest {
protected:
    RightsCommands() { practice.addPerson(kAnna, Right::View); }

    // Leaves the base on the named record, because saveRights and deletePerson are told no name
    // and work on the current one.
    static ZBR_Rights openedAt(std::string_view name)
    {
        ZBR_Rights rights = userRightsBase();
        EXPECT_EQ(rights.open(), RightsResult::Ok);
        EXPECT_TRUE(rights.getBase()->findFirstRec("NAME", name));
        return rights;
    }

    static test::ModalScript::Step typing(const QString& text)
    {
        return [text](QWidget&) { typeText(text); };
    }
};

TEST_F(RightsCommands, TheAdministratorCannotBeStrippedOrDeleted)
{
    const test::LoggedIn session(practice);
    ZBR_Rights rights = openedAt(kAdministrator);

    script.answer("Вы не можете изменить права").answer("Вы не можете удалить");
    saveRights(rights, Right::View);
    deletePerson(rights);
    // Names are trimmed before they are judged: the administrator's name between spaces is refused
    // like the bare one, and a single space counts as no name.
    for (const auto& [name, refusal] : {std::pair{"Администратор", "Вы не можете изменить права"},
                                        {" Администратор ", "Вы не можете изменить права"},
                                        {" ", "Не указано имя"}}) {
        script.then(typing(QString(name) + "\tx\tx\n")).answer(refusal);
        addPerson(rights);
    }

    // The administrator and Анна are still the two people there, so nothing was added or deleted,
    // and the old empty password still opens the account.
    EXPECT_EQ(rights.names().size(), 2u);
    EXPECT_EQ(rights.login(kAdministrator, ""), RightsResult::Ok);
    EXPECT_EQ(rights.getRight()->rights, Right::Administrator);
}

TEST_F(RightsCommands, OthersChangeOnlyTheirOwnPasswordAndNeedTheOldOne)
{
    const test::LoggedIn session(practice, kAnna);
    // The base stands on the administrator on purpose: a change made by Анна must reach her own
    // record, not the current one.
    ZBR_Rights rights = openedAt(kAdministrator);

    script.answer("Действие запрещено").answer("Действие запрещено").answer("Действие запрещено");
    addPerson(rights);
    saveRights(rights, Right::Administrator);
    deletePerson(rights);

    // The first field takes the old password, the other two the new one twice. A wrong old
    // password is refused even though the new ones agree.
    script.then(typing("не тот\tnew\tnew\n")).answer("Неверный пароль");
    changePassword(rights);
    script.then(typing("секрет\tnew\tnew\n")).answer("Пароль изменен");
    changePassword(rights);

    // The administrator's password is untouched, while Анна has the new one and keeps her View
    // right.
    EXPECT_EQ(rights.login(kAdministrator, ""), RightsResult::Ok);
    EXPECT_EQ(rights.login(kAnna.name, "new"), RightsResult::Ok);
    EXPECT_EQ(rights.getRight()->rights, Right::View);
}

}  // namespace
}  // namespace shell
