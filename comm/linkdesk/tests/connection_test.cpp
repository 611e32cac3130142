/*
 * Drives the dialog that settles channel, login, password and signing key before a session, by
 * keyboard and mouse. The fixture writes the channels, keys and settings first and reads the
 * choices last, so a test that needs other choices edits that member before it calls ask(). ask()
 * queues one scripted user step and opens the dialog; the step acts on the open window, and the
 * result is the connection, or empty if the user gave up.
 */
#include "account/password.h"
#include "comm/linkdesk/windows/connection_dialog.h"
#include "tests/support/qt/windows.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace linkdesk {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

class ConnectionDialog : public testing::Test, protected test::UserFolder {
protected:
    ConnectionDialog()
    {
        writeText(kUser + "mod_plug.ini",
                  "[SEANS]\nName = Модем\nID = modem\n[SEANS]\nName = Прямая\nID = line\nAuth = 2\n"
                  "[SEANS]\nName = Интернет\nID = net\nAuth = 1\n");
        writeText(kUser + "zbr.ini", readText(kUser + "zbr.ini") + "[KeyRSA]\nIdentRSA = Директор\nStatRSA = 8\n"
                                                                   "[KeyRSA]\nIdentRSA = Уволен\nStatRSA = 0\n"
                                                                   "[KeyRSA]\nIdentRSA = Бухгалтер\nStatRSA = 4\n");
        logIn();
        setSetting("SetMod", "Login", "demo");
        // Stored coded; the connection has to carry the plain text again.
        setSetting("SetMod", "Password", *account::codePwd("тайна"_dos));
        setSetting("SetMod", "SEANS_ID", "net");
        choices = ConnectionChoices::read();
    }

    std::optional<Connection> ask(const test::ModalScript::Step& user, SessionMode mode = SessionMode::Full)
    {
        test::ModalScript script;
        script.then(user);
        return askConnection(choices, mode);
    }

    static bool asksForKey(QWidget& dialog) { return dialog.findChild<QGroupBox*>()->isVisible(); }

    ConnectionChoices choices;
};

TEST_F(ConnectionDialog, OffersTheUsualChannelAndTheKeysInUse)
{
    const auto connection = ask([](QWidget& dialog) {
        // One step down from the first key reaches the last of the three: the one between them,
        // with StatRSA = 0, is not offered.
        test::pressKey(Qt::Key_Down);
        test::typeText("пароль");
        test::saveScreenshot(dialog, "linkdesk-connection");
        test::typeText("\n");
    });

    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->channel.id(), "net");
    EXPECT_EQ(connection->login, "demo"_win);
    EXPECT_EQ(connection->password, "тайна"_dos);
    EXPECT_THAT(connection->key, FieldsAre("Бухгалтер"_dos, "пароль"_dos));

    // An id that no channel has falls back to index 0.
    setSetting("SetMod", "SEANS_ID", "unknown");
    EXPECT_EQ(ConnectionChoices::read().usualChannel, 0U);
}

TEST_F(ConnectionDialog, AsksForAKeyOnlyWhereOneSigns)
{
    const auto connection = ask([](QWidget& dialog) {
        EXPECT_TRUE(asksForKey(dialog));
        dialog.findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly)->setFocus();
        test::pressKey(Qt::Key_Up);
        EXPECT_FALSE(asksForKey(dialog));
        // "Мод" begins the modem's name, yet the channel reached with the arrow must stay chosen.
        test::typeText("Мод\n");
    });
    EXPECT_EQ(connection.value().channel.id(), "line");

    // Channel 0 has no Auth line, and in this mode it still asks for a key.
    choices.usualChannel = 0;
    const auto cancel = [](QWidget& dialog) {
        EXPECT_TRUE(asksForKey(dialog));
        test::pressKey(Qt::Key_Escape);
    };
    EXPECT_FALSE(ask(cancel, SessionMode::SingleDocument));
}

TEST_F(ConnectionDialog, KeepsTheRememberedPasswordForItsOwnKeyOnly)
{
    // The dialog opens on the remembered key, so Enter alone returns it with its password; moving
    // to another key must empty the field.
    choices.rememberedKey = {"Бухгалтер"_dos, "secret"};
    EXPECT_THAT(ask([](QWidget&) { test::typeText("\n"); }).value().key, FieldsAre("Бухгалтер"_dos, "secret"));

    const auto other = ask([](QWidget&) {
        test::pressKey(Qt::Key_Up);
        test::typeText("\n");
    });
    EXPECT_THAT(other.value().key, FieldsAre("Директор"_dos, ""));
}

TEST_F(ConnectionDialog, CannotBeConfirmedWithoutAChannel)
{
    choices.channels.clear();
    EXPECT_FALSE(ask([](QWidget& dialog) {
        EXPECT_FALSE(test::findButton(dialog, "OK")->isEnabled());
        // Enter must leave the dialog open, or there would be no cancel button left to press.
        test::typeText("\n");
        test::clickButton(dialog, "Отменить");
    }));
    EXPECT_THAT(boxes.errors, ElementsAre("Section NULL !"));
}

}  // namespace
}  // namespace linkdesk
