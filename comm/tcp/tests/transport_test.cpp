/*
 * Drives the netlink and netlinkb transports against scripted banks on the local machine and
 * checks the run's result, the printed text, the log and the files left behind. A test lists
 * servers in the user's settings, adjusts the shared block and calls run(), which hands the block
 * to the library's start export and then calls the run function put into it. What the client
 * prints reaches onPrint while the run is still going, so a test can interrupt it or throw from
 * there. The dial-up tests add a shell script on PATH and steps queued for the modal dialogs.
 */
#include "account/user.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "tests/support/qt/windows.h"
#include "tests/support/scripted_bank/scripted_bank.h"
#include "tests/support/signing/signing_user.h"
#include "view/messages.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <gmock/gmock.h>

namespace {

using contracts::ChannelState;
using contracts::RunResult;
using test::ScriptedBank;
using testing::HasSubstr;
using testing::Not;

// A bank scripted with this alone ends the session after the login, and the run counts as
// Completed.
const std::string kEnd = test::frame("client.end.session");
const std::string kWantDocument = test::frame("client.send.first.data.parcel.request");

class Transport : public testing::Test, protected test::SigningUser, protected test::RecordingSession {
protected:
    Transport()
    {
        block.keyName = kDirector;
        block.keyPassword = kPassword;
        block.coderFile = "passcoder.dll";
        // EXPECT rather than ASSERT, because the ASSERT macros return and cannot be used in a
        // constructor.
        EXPECT_TRUE(core::getFunction(contracts::kQueueLibrary, contracts::kLoadCryptoDll)());
    }

    static void addServer(int port, const std::string& address = "127.0.0.1", std::string_view section = "VOR")
    {
        account::getZBR_INIT()->add(section).add({{"addr", address}, {"port", std::to_string(port)}});
    }

    RunResult run(std::string_view library = "netlink.dll")
    {
        // Starting again before each run passes on the block as it is now, so a test may change
        // its fields between two runs.
        EXPECT_TRUE(core::getFunction(library, contracts::TransportStartExport{"_START"})(block));
        return block.run();
    }

    /// As the user does it, once the client waits for the first answer.
    void interruptOnce(ChannelState wish)
    {
        // The done flag lives in the closure, hence mutable. It is exchanged only when the text
        // matches, so other output does not use up the one interruption. The wish is set before
        // stop(), so that it is there when the client notices the stop.
        onPrint = [this, wish, done = false](std::string_view text) mutable {
            if (text.find("прием"_dos) != text.npos && !std::exchange(done, true)) {
                state = wish;
                block.stop();
            }
        };
    }

    std::string loginOf(ScriptedBank& server)
    {
        // The sum is 54: the encoded login starts at byte 54 of the first message the server
        // heard. Without any message, at(0) throws and the test fails.
        constexpr std::size_t kBeforeData = 5 + 2 + 32 + 2 + 11 + 2;
        return bank.decode(server.heard().at(0).substr(kBeforeData));
    }
};

TEST_F(Transport, PassesOverServersThatCannotBeReachedAndLogsInWithASignedKey)
{
    ScriptedBank server({kEnd});
    // Bound but never listening, so the port stays taken while connections to it are refused.
    auto refusing = platform::Socket::open();
    ASSERT_TRUE(refusing->bind({platform::kLoopbackAddress}));
    addServer(refusing->localPort());
    addServer(1, "::1");
    addServer(server.port(), "localhost");
    EXPECT_EQ(run(), RunResult::Completed);

    EXPECT_EQ(std::ranges::count(printed, '\x03'), 3);
    const std::string login = loginOf(server);
    // The first 38 characters are the session GUID, compared with the log below. The explicit
    // length of 9 keeps the closing zero byte, which a plain literal would lose.
    EXPECT_EQ(login.substr(38), std::string("nudo_fix\0", 9));
    EXPECT_THAT(bank.engine.signerList(), testing::ElementsAre(kDirector));
    const std::string log = readText(kUser + "rovod.log");
    EXPECT_THAT(log, HasSubstr(" zbr:\tCan't connect to host\n"));
    EXPECT_THAT(log, HasSubstr("Invalid transport for host ::1"));
    EXPECT_THAT(log, HasSubstr("send session GUID " + login.substr(0, 38)));
    EXPECT_THAT(log, testing::EndsWith("Session closed -1\n"));
    EXPECT_TRUE(platform::listFolder(account::getSendPath(), "*.req").empty());
}

TEST_F(Transport, TheSessionKeyIsASettingAndItsFileIsPrivateAndHoldsItsName)
{
    setSetting("SetMod", "SessionKey", "issued");
    ScriptedBank server({kEnd});
    addServer(server.port());
    EXPECT_EQ(run(), RunResult::Completed);
    EXPECT_EQ(loginOf(server).substr(38), std::string("issued\0", 7));

    // The complaint about the password comes while the key file is there.
    ScriptedBank second({kEnd});
    account::getZBR_INIT()->setRec("VOR").add("port", second.port());
    block.keyPassword = "wrong";
    std::filesystem::perms mode{};
    // The error box opens in mid-run, the one moment when the key file can be looked at. A
    // document queued then gets c00002.req, which shows that the key file holds the first name;
    // after the run it is gone.
    wxf::wxfSetMSGFunctions({.errorBox = [&](std::string_view) {
        mode = std::filesystem::status(folder.path(kSend + "c00001.req")).permissions();
        EXPECT_EQ(queueDocument(kPaymentType, "[PAYMENT]\n"), "c00002.req");
    }});
    EXPECT_EQ(run(), RunResult::Failed);
    EXPECT_EQ(mode, std::filesystem::perms{0600});
    EXPECT_TRUE(second.heard().empty());
    EXPECT_FALSE(folder.exists(kSend + "c00001.req"));
}

TEST_F(Transport, NextChannelGoesOnInMidDialogueAndAbortDoesNot)
{
    // The first server asks for a document and never ends the session, so only the interruption
    // gets the client away from it. NextChannel takes it on to the serving bank and Completed;
    // Ending gives Failed although that bank is listed too.
    for (const ChannelState wish : {ChannelState::NextChannel, ChannelState::Ending}) {
        ScriptedBank silent({kWantDocument});
        ScriptedBank serving({kEnd});
        account::reinitUser();
        addServer(silent.port());
        addServer(serving.port());
        interruptOnce(wish);
        EXPECT_EQ(run(), wish == ChannelState::NextChannel ? RunResult::Completed : RunResult::Failed);
    }
}

// The session window is another library, which may throw what it likes: the run fails and the session goes on.
TEST_F(Transport, WhatTheSessionThrowsFailsTheRunInsideTheTransport)
{
    ScriptedBank server({kEnd});
    addServer(server.port());
    // An int and not a std::exception, so a guard that caught only standard exceptions would let
    // it through.
    onPrint = [](std::string_view) { throw 1; };
    EXPECT_EQ(run(), RunResult::Failed);
}

TEST(Socket, AWaitForASilentPeerIsCalledOff)
{
    ScriptedBank silent({});
    auto socket = platform::Socket::open();
    ASSERT_TRUE(socket->connect({platform::kLoopbackAddress, silent.port()}, {std::chrono::minutes(1)}));
    int questions = 0;
    char byte[1];
    // The question returns false, false, then true, so the third one ends the wait. With a limit
    // of an hour, a socket that did not ask would hang the test.
    EXPECT_FALSE(socket->receive(byte, {std::chrono::hours(1), [&] { return ++questions == 3; }}));
    EXPECT_EQ(socket->errorNumber(), ECANCELED);
}

TEST_F(Transport, TheSecondBuildHasItsOwnServersOrThoseOfTheFirst)
{
    EXPECT_EQ(core::getFunction("netlink.dll", contracts::TransportSettingsExport{"_SET"})()->channelId, "sVOR");
    EXPECT_EQ(core::getFunction("netlinkb.dll", contracts::TransportSettingsExport{"_SET"})()->channelId, "sRUVU");
    EXPECT_EQ(run(), RunResult::Failed);

    // With no RUVU section yet, netlinkb falls back to VOR. The one message heard proves that it
    // got to this bank, and did not fail for want of a server as above.
    ScriptedBank refusing({test::frame("client.accept.blocked.state")});
    addServer(refusing.port());
    EXPECT_EQ(run("netlinkb.dll"), RunResult::Failed);
    EXPECT_EQ(refusing.heard().size(), 1U);

    // VOR still names the bank that refuses, so Completed shows that RUVU is preferred once it
    // exists.
    ScriptedBank own({kEnd});
    addServer(own.port(), "127.0.0.1", "RUVU");
    EXPECT_EQ(run("netlinkb.dll"), RunResult::Completed);
}

TEST_F(Transport, WithoutACoderTheRunIsAbandoned)
{
    for (const auto& [file, number] : {std::pair{"", "[1]"}, {"absent.dll", "[1]"}, {"netlinkb.dll", "[2]"}}) {
        // Otherwise the "[1]" of an earlier pass would satisfy the check of a later one.
        printed.clear();
        block.coderFile = file;
        EXPECT_EQ(run(), RunResult::Abandoned);
        EXPECT_THAT(printed, HasSubstr(std::string("Ошибка инициализации шифрования ") + number));
    }
}

/// With a stand-in for NetworkManager's program, which notes its calls and cannot reach "Busy".
class DialUp : public Transport {
protected:
    DialUp()
    {
        // A --terse call prints the three entries and leaves no trace. Any other call adds its
        // second and fourth arguments to the calls file beside the script, and exits with failure
        // when the fourth is Busy.
        const std::string program = folder.write("bin/nmcli", R"(#!/bin/sh
[ "$1" = --terse ] && exec printf '%s\n' Busy 'Модем бухгалтерии на втором этаже 1' 'Модем бухгалтерии на втором этаже 2'
echo "$2 $4" >> "${0%/*}/calls"
[ "$4" != Busy ]
)");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        // Put in front, so that the script is found before a real nmcli. path_ was initialised
        // before this body ran, so it still holds the old value for the destructor to restore.
        qputenv("PATH", QByteArray::fromStdString(folder.path("bin:")) + path_);
    }
    ~DialUp() override { qputenv("PATH", path_); }

private:
    QByteArray path_ = qgetenv("PATH");
};

TEST_F(DialUp, DialsTheChosenEntryAndHangsUpAfterwards)
{
    test::ModalScript script;
    // Queued beforehand, because dialog() is modal and does not return until the step has closed
    // it.
    script.then([](QWidget& settings) {
        EXPECT_FALSE(settings.findChild<QListWidget*>()->isEnabled());
        test::findButton(settings, "Использовать удаленный доступ")->click();
        test::findButton(settings, "Выключать соединение после сеанса")->click();
        // Counted from zero: Busy is 0, so this ticks the entry ending in 2, the one expected in
        // the calls file.
        settings.findChild<QListWidget*>()->item(2)->setCheckState(Qt::Checked);
        test::saveScreenshot(settings, "dialup_settings");
        test::clickButton(settings, "Сохранить");
    });
    core::getFunction("netlink.dll", contracts::TransportSettingsExport{"_SET"})()->dialog();

    script.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.findChild<QListWidget*>()->count(), 1);
        test::saveScreenshot(dialog, "dialup_dial");
        test::clickButton(dialog, "Начать дозвон");
        EXPECT_TRUE(test::waitUntil([&] { return !dialog.isVisible(); }));
    });
    run();
    run("netlinkb.dll");  // It has not been told to dial.
    EXPECT_EQ(folder.read("bin/calls"),
              "up Модем бухгалтерии на втором этаже 2\ndown Модем бухгалтерии на втором этаже 2\n");
}

TEST_F(DialUp, AFailedCallCountsDownAndEscapeAbandonsTheRun)
{
    // The timeout of 3 is below what the dialog accepts: the button counts from 5, and 5 is what
    // the file holds afterwards. Busy = 1 chooses the entry whose call fails.
    writeText(kData + "dialup.ini", "[UsageInfo]\nUseDialUp = 1\nAutoDial = 1\nAutoDialTimeout = 3\nBusy = 1\n");
    test::ModalScript script;
    script.then([](QWidget& dialog) {
        test::clickButton(dialog, "Начать дозвон");
        EXPECT_TRUE(test::waitUntil([&] { return test::findButton(dialog, "5 секунд до автодозвона..."); }));
        EXPECT_THAT(test::labelsOf(dialog).toStdString(), HasSubstr("Состояние : Нет соединения"));
        test::pressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(run(), RunResult::Abandoned);
    EXPECT_THAT(printed, Not(HasSubstr("Started")));
    EXPECT_THAT(readText(kData + "dialup.ini"), HasSubstr("AutoDialTimeout = 5"));
}

TEST_F(DialUp, WithoutDisconnectTheDialogComesBackAfterTheSession)
{
    // netlinkb goes by UseDialUp_MOD. The plain Disconnect = 1 does not count for it, so a second
    // dialog follows the session.
    writeText(kData + "dialup.ini", "[UsageInfo]\nUseDialUp_MOD = 1\nDisconnect = 1\n");
    test::ModalScript script;
    script.then([](QWidget& dialog) { test::clickButton(dialog, "Соединение уже установлено"); });
    script.then([this](QWidget& dialog) {
        EXPECT_THAT(printed, HasSubstr("Started"));
        test::clickButton(dialog, "Прервать");
    });
    run("netlinkb.dll");
    // The user said that the connection was already up, and nothing was dialled or hung up;
    // listing the entries would not show here.
    EXPECT_FALSE(folder.exists("bin/calls"));
}

}  // namespace
