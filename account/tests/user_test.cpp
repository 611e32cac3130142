/*
 * Checks the login of the process's one user and what hangs on it: paths, settings, localisation,
 * the log, the lock slots, password coding and the document type lookups. The fixture starts with
 * a user logged in, and tests log in again or reread the files to change that state. Whatever
 * lasts for a whole process, or has to be seen from another one, runs in a SecondProcess.
 */
#include "account/user.h"

#include "account/document_types.h"
#include "account/password.h"
#include "account/user_lock.h"
#include "kernel/data/io/share.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/carrier.h"
#include "platform/os/path_resolver.h"
#include "tests/support/second_process.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

namespace account {
namespace {

using testing::MatchesRegex;

class User : public testing::Test, protected test::UserFolder {};

TEST_F(User, MakesPathsAbsolute)
{
    // The colon makes this absolute on any platform, so it is stored as given, with a separator
    // added at the end.
    setDefaultPath("C:\\BANK");
    for (const std::string_view absolute : {"C:\\X", "\\\\SERVER\\X", "/srv/x"})
        EXPECT_EQ(remakePath(absolute), absolute);
    EXPECT_EQ(remakePath("OUT\\"), "C:\\BANK\\OUT\\");
    EXPECT_EQ(initUser("ivanov"), UserResult::NoSettings);
    // The folder is set, in upper case, before the settings are looked for, so it is known even
    // though the login failed.
    EXPECT_EQ(getUserPath(), "C:\\BANK\\DATA\\USERS\\IVANOV\\");

    setDefaultPath("relative");
    // A relative installation folder is made absolute when it is set. The first result therefore
    // already counts as absolute and the second call returns it unchanged.
    EXPECT_EQ(remakePath(remakePath("OUT")), remakePath("OUT"));
    setDefaultPath("");
    EXPECT_EQ(remakePath("OUT\\"), "OUT\\");
}

// Every module and window maps "a:" through the carrier layer, so the installation that the account's setup names is
// the floppy's for all of them, with no module naming it again.
TEST_F(User, TheInstallationThatThePathsNameHoldsTheFloppyOfEveryModule)
{
    namespace certs = platform::certs;
    // Becomes the current folder below, to show that the floppy follows the installation folder
    // and not the folder the process runs in.
    std::filesystem::create_directories(folder.path("elsewhere"));
    // One spelling of a path, whichever separators and ending it was given.
    const auto spelt = [](const certs::Outcome<std::string>& path) {
        std::string text = path ? *path : "(none)";
        std::ranges::replace(text, '/', '\\');
        while (text.ends_with('\\'))
            text.pop_back();
        return text;
    };
    // The environment, the current folder and the installation folder are changed here for the
    // whole process, so this runs in one of its own.
    test::SecondProcess fresh([&](test::Peer&) {
        ::unsetenv("DESK_FLOPPY_FOLDER");
        std::filesystem::current_path(folder.path("elsewhere"));
        setDefaultPath(platform::storedPath(folder.path()));
        const std::string floppy = spelt(platform::storedPath(folder.path("FLOPPY")));
        // Letter case, the kind of separator and a trailing separator make no difference:
        // "a:/KEYS/" and "a:\KEYS" both give FLOPPY\KEYS.
        for (const auto& [path, mapped] : {std::pair{"a:", floppy},
                                           {"A:\\", floppy},
                                           {"a:\\KEYS", floppy + "\\KEYS"},
                                           {"a:/KEYS/", floppy + "\\KEYS"}}) {
            EXPECT_EQ(spelt(certs::carrierFolder(path)), mapped) << path;
            EXPECT_EQ(spelt(certs::writtenCarrierFolder(path)), mapped) << path;
        }
        EXPECT_EQ(spelt(certs::mappedPath("a:\\ca")), floppy + "\\ca");
        EXPECT_EQ(spelt(certs::writtenPath("a:\\KEYS\\key0001.pem")), floppy + "\\KEYS\\key0001.pem");
        EXPECT_EQ(certs::createCarrier("a:", false), certs::Code::Ok);
        EXPECT_TRUE(folder.exists("FLOPPY/carrier.dat"));
        EXPECT_FALSE(folder.exists("elsewhere/FLOPPY"));
        // A failed expectation is recorded in the process where it happens, so it is handed back
        // as the result.
        return !testing::Test::HasFailure();
    });
    EXPECT_TRUE(fresh.finish());
}

TEST_F(User, LoginMakesTheExchangeFoldersAndReportsMissingFiles)
{
    EXPECT_TRUE(folder.exists(kSend) && folder.exists(kReceive));

    // Without a section SetMod there are no exchange folders, and without qtype.dat there is no
    // registry, yet the settings stay readable.
    writeText("DATA/USERS/NEW/zbr.ini", "[ZVQ]\nMode = 2\n");
    EXPECT_EQ(initUser("new"), UserResult::NoRegistry);
    EXPECT_EQ(getZVQ_Mode(), 2);
    EXPECT_EQ(getSendPath(), "");

    EXPECT_EQ(initUser("nobody"), UserResult::NoSettings);
    EXPECT_EQ(getZBR_INIT(), nullptr);
    EXPECT_EQ(getNameByType(kPaymentType), "Unknown");
}

TEST_F(User, NameCannotLeaveTheUsersFolder)
{
    // Covers both kinds of separator, the bare parent folder and the empty name.
    for (const std::string_view name : {"../USERS/DEFAULT", "..\\USERS\\DEFAULT", "..", ""})
        EXPECT_EQ(initUser(name), UserResult::NoSettings) << name;
    // The refused name also cleared the folder, so there is nothing left to read again.
    EXPECT_EQ(reinitUser(), UserResult::NoSettings) << "the former user does not come back";
    EXPECT_EQ(openBase(QueueBase::Outgoing), nullptr);
}

TEST_F(User, LocalisesOnlyWhenAsked)
{
    writeText(kUser + "loc.ini", "[QUEUEDESK]\nSIGN = Sign\n");
    reinitUser();
    EXPECT_EQ(get_LOCALE("QUEUEDESK", "SIGN", "default"), "default");

    setSetting("Interface", "UseLocale", "1");
    EXPECT_EQ(get_LOCALE("QUEUEDESK", "SIGN", "default"), "Sign");
    // A section that lacks the key gives an empty text; the fallback is for a missing section, as
    // in the next check.
    EXPECT_EQ(get_LOCALE("QUEUEDESK", "TITLE", "default"), "");
    EXPECT_EQ(get_LOCALE("OTHER", "SIGN", "default"), "default");
}

TEST_F(User, LogStaysOffOnceItsSectionWasMissing)
{
    // Once off, the log stays off until the process ends, so the switch is thrown where it cannot
    // silence later tests.
    test::SecondProcess fresh([&](test::Peer&) {
        setSetting("LOG", "On", "1");
        zbr_log("LINK", "first");
        getZBR_INIT()->get("LOG");
        getZBR_INIT()->del();
        // This call finds no section LOG and switches the log off, so "third" is lost although the
        // section is back by then.
        zbr_log("LINK", "second");
        setSetting("LOG", "On", "1");
        zbr_log("LINK", "third");
        return true;
    });
    ASSERT_TRUE(fresh.finish());
    EXPECT_THAT(readText(kUser + "zbr.log"), MatchesRegex("... ... .. ..:..:.. .... LINK:\tfirst\n"));
}

TEST_F(User, SlotStaysTakenWhileOthersComeAndGo)
{
    share();
    const auto elsewhere = [&](const std::function<bool()>& check) {
        return test::SecondProcess([&](test::Peer&) {
                   logIn();
                   const bool result = check();
                   closeUser();
                   return result;
               })
            .finish();
    };
    // Session is refused while Signing can be taken: slots are locked one by one, not as a whole
    // file.
    const auto onlySessionIsTaken = [] { return !lockUserMode(LockSlot::Session) && lockUserMode(LockSlot::Signing); };
    {
        const UserLock session(LockSlot::Session);
        ASSERT_TRUE(session);
        // The temporary raises the depth from 1 to 2 and lowers it to 1 again, and the system lock
        // goes only at 0.
        EXPECT_TRUE(UserLock(LockSlot::Session)) << "and letting go of the inner hold keeps the outer";
        // Rereading the settings must leave the open lock file alone, since closing it would drop
        // the slot.
        reinitUser();
        EXPECT_TRUE(elsewhere(onlySessionIsTaken));
        // Asked twice, because the first visitor's leaving must not free the slot for the second.
        EXPECT_TRUE(elsewhere(onlySessionIsTaken));
    }
    EXPECT_TRUE(elsewhere([] { return lockUserMode(LockSlot::Session); }));
}

TEST_F(User, SharedSlotIsRefusedWithoutItsLockFile)
{
    EXPECT_TRUE(lockUserMode(LockSlot::Signing));
    // Without the share mode every slot is granted, and no file is made for it.
    EXPECT_FALSE(folder.exists(kUser + "zbr_lock.tmp"));

    // A folder under the lock file's name keeps the file from being opened.
    std::filesystem::create_directory(folder.path(kUser + "zbr_lock.tmp"));
    share();
    EXPECT_FALSE(lockUserMode(LockSlot::Signing));
}

TEST_F(User, PasswordsComeBackWhole)
{
    const std::string russian = "Пароль 1"_dos;
    // Lengths 1, 8 and 15. Fifteen bytes is the longest password taken, as sixteen are refused
    // below, and the stored text has 32 digits whatever the length.
    for (const std::string& password : {std::string("a"), russian, std::string(15, '\xFF')}) {
        const std::string stored = codePwd(password).value();
        EXPECT_THAT(stored, MatchesRegex("[0-9A-F]{32}"));
        EXPECT_EQ(decodePwd(stored), password);
    }
    EXPECT_EQ(codePwd(""), "");
    EXPECT_EQ(codePwd(std::string(16, 'x')), std::nullopt);
    for (const std::string_view damaged : {"", "F", "FF00", "not hex"})
        EXPECT_EQ(decodePwd(damaged), "") << damaged;

    const std::string withDefaultKey = codePwd("secret").value();
    writeText(kData + "common.ini", "[Start]\nPasswordKey = anotherword\n");
    // The key from common.ini takes effect without a new login.
    EXPECT_NE(codePwd("secret"), withDefaultKey);
    EXPECT_EQ(decodePwd(*codePwd("secret")), "secret");
}

TEST_F(User, AnswerTypeBorrowsTheRecordOfItsRequest)
{
    EXPECT_EQ(getIDByType(kPaymentAnswerType, false), 0);
    // With true the type must have a record of its own; with false the request's record stands in.
    EXPECT_EQ(getIDByType(kPaymentAnswerType, true), kNoType);
    EXPECT_EQ(getViewByType(kPaymentAnswerType, false), "payment");
    EXPECT_EQ(getViewByType(kPaymentAnswerType, true), "");
    EXPECT_EQ(getStatusByType(kPaymentAnswerType), QueueStatus::NeedsBothSignatures);
}

TEST_F(User, TellsUnknownTypesFromEmptyKeys)
{
    // Type 5 has a record without any other key, while type 6 has none. The pairs below show where
    // the two cases differ.
    addType({{"TYPE", "5"}});
    EXPECT_EQ(getQueryName(5), "");
    EXPECT_EQ(getQueryName(6), "Неопознанное сообщение"_dos);
    EXPECT_EQ(getNameByType(5), "Unknown");
    EXPECT_EQ(getStatusByType(5), QueueStatus::Ready);
    EXPECT_EQ(getStatusByType(6), QueueStatus::NeedsAnySignature);
    EXPECT_EQ(getPIFFlag(5), 0);
    EXPECT_EQ(getPIFFlag(6), -1);
    EXPECT_EQ(getAFLAG(6), 0);
}

TEST_F(User, MenusSkipTheirGroupRecords)
{
    // TYPE 0 marks the record of the group itself. Without it, menu 5 holds 20 at place 0 and 21
    // at place 1, so place 2 is empty.
    addType({{"TYPE", "0"}, {"MENU", "5"}});
    addType({{"TYPE", "20"}, {"MENU", "5"}});
    addType({{"TYPE", "21"}, {"MENU", "5"}, {"TNAME", "LAST"}});
    EXPECT_EQ(task2stat(1, 5), 21);
    EXPECT_EQ(task2stat(2, 5), kNoType);
    EXPECT_EQ(getTypeByName("LAST"), 21);
    EXPECT_EQ(getTypeByName("last"), kNoType);
}

}  // namespace
}  // namespace account
