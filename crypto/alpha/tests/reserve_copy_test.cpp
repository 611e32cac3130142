/*
 * Exercises the module's reserve copy of a key carrier onto folders, a token and the floppy, and
 * checks that the copy can be used while the source and other people's keys stay unharmed. Proof
 * comes from signing with the copy, listing its keys or comparing files. The fixture maps "a:" to
 * a folder, so tests swap disks by renaming folders from within the answer to a question. Token
 * tests need a living TokenReader and a PIN step added before the call that asks for it.
 */
#include "account/queue_row.h"
#include "account/user.h"
#include "crypto/alpha/tests/certificate_user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/carrier.h"
#include "platform/certs/certificate.h"
#include "platform/certs/keys.h"
#include "platform/certs/tests/support/token_reader.h"
#include "platform/os/file_system.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/qt/windows.h"

#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace sealalpha {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Points "a:" at a folder of the test's own tree. The mapping is set by a free function and
// outlasts the object, so the destructor puts the defaults back for the tests that follow.
class ReserveCopy : public CertificateUser {
protected:
    ReserveCopy() { platform::certs::setCarrierFolders({folder.path("floppy/")}); }
    ~ReserveCopy() override { platform::certs::setCarrierFolders({}); }

    // A carrier that cannot be listed counts as 0, so an expected 1 also proves that the carrier
    // can be read.
    [[nodiscard]] static std::size_t keysOn(const std::string& carrier)
    {
        const auto keys = platform::certs::listKeys(carrier);
        return keys ? keys->size() : 0;
    }
};

// Deletes the source after the copy and signs from the reserve, which shows that the reserve holds
// all that a signature needs.
TEST_F(ReserveCopy, OfAFolderSignsAsTheOriginalDoes)
{
    // What a password change killed before its note left beside the keys: a secret key under a password that the
    // user was never told of.
    const std::string carrier = platform::toUtf8(director.carrier);
    const std::string key = *platform::readFile(carrier + "key0001.pem");
    // folder.write takes a path below the test's folder, so the leading part of the carrier's full
    // path is cut off first.
    folder.write(carrier.substr(folder.path().size()) + ".~draft-key-key0001.pem", key);
    folder.write(carrier.substr(folder.path().size()) + ".~draft-5551212", key);

    const std::string reserve = folder.path("reserve/");
    ASSERT_EQ(entry(contracts::kMakeReserveCopy)(director.carrier, reserve), 0);
    EXPECT_THAT(boxes.messages, ElementsAre("Резервное копирование выполнено успешно."));
    EXPECT_EQ(keysOn(reserve), 1U);
    // The walk is recursive, so a draft copied into a subfolder is found too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(reserve))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".~draft-")) << entry.path();

    // The signature now finds its key, its own certificate and its authority on the reserve only.
    std::filesystem::remove_all(carrier);
    // The director is the first record of KeyMP; both of that signature's paths now lead to the
    // reserve.
    account::getZBR_INIT()->get("KeyMP")->get(0)->add("KeyPath", reserve);
    account::getZBR_INIT()->get("KeyMP")->get(0)->add("CertPath", reserve);
    queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
    signAs(kDirector);
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_EQ(account::QueueRow(queue()).status(), account::QueueStatus::NeedsSecondSignature);
}

// A reserve pointed by mistake at the folder of another signature's carrier must not cost that signature its key,
// whatever the copy answers.
TEST_F(ReserveCopy, IntoAnotherSignaturesCarrierLeavesThatSignatureSigning)
{
    // Both carriers call their key file key0001.pem, so a plain file copy would write the
    // director's key over the accountant's.
    const std::string keyFile = platform::toUtf8(accountant.carrier) + "key0001.pem";
    const std::string key = platform::readFile(keyFile).value_or("");
    ASSERT_FALSE(key.empty());
    // The answer is kept and checked last, so that the signing runs whatever it was and a failure
    // there can quote it.
    const int copied = entry(contracts::kMakeReserveCopy)(director.carrier, accountant.carrier);
    EXPECT_EQ(platform::readFile(keyFile).value_or(""), key) << "the accountant's secret key was written over";
    queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
    signAs(kDirector);
    // Only the second signature brings the row to Ready, and it needs the very key that the copy
    // was aimed at.
    signAs(kAccountant);
    EXPECT_EQ(account::QueueRow(queue()).status(), account::QueueStatus::Ready)
        << "the copy answered " << copied << "; the accountant's carrier holds " << keysOn(accountant.carrier)
        << " keys";
    EXPECT_THAT(boxes.messages, testing::Not(testing::Contains("Пароль не верен !")));
    // The copy was refused, and the refusal names whose key lies there.
    EXPECT_EQ(copied, 1);
    EXPECT_THAT(boxes.errors, ElementsAre(AllOf(HasSubstr("находятся ключи другой подписи"),
                                                HasSubstr("Ключ подписи Бухгалтер"), HasSubstr("Петрова Анна"))));
}

// A token that holds another signature's carrier keeps it; an earlier reserve of the same keys is replaced.
TEST_F(ReserveCopy, OntoATokenThatHoldsAnotherKeyIsRefused)
{
    test::TokenReader reader("4711");
    const std::string token = "etoken:\\0001\\";
    // Runs a step with one PIN entry waiting for the window it opens, and passes on the step's own
    // result. It therefore serves both the copy, which gives a number, and the listing, which
    // gives names.
    const auto withPin = [](const auto& step) {
        test::ModalScript script;
        script.then([](QWidget&) { test::typeText("4711\n"); });
        return step();
    };
    ASSERT_EQ(platform::certs::copyCarrier(accountant.carrier, token), platform::certs::Code::Ok);
    // An unreadable token gives an empty list, which the size check below rules out for the first
    // reading.
    const auto keyNames = [&] {
        std::vector<std::string> names;
        if (const auto keys = platform::certs::listKeys(token))
            for (const auto& key : *keys)
                names.push_back(key.name);
        return names;
    };
    const std::vector<std::string> accountantKeys = keyNames();
    ASSERT_EQ(accountantKeys.size(), 1U);

    EXPECT_EQ(withPin([&] { return entry(contracts::kMakeReserveCopy)(director.carrier, token); }), 1);
    EXPECT_THAT(boxes.errors, ElementsAre(HasSubstr("находятся ключи другой подписи")));
    // The same names as before the attempt. The listing needs the PIN once more after the module's
    // call.
    EXPECT_EQ(withPin(keyNames), accountantKeys);

    // The box of the refusal has to go, or the check for no errors after the second copy would
    // find it.
    boxes.errors.clear();
    EXPECT_EQ(withPin([&] { return entry(contracts::kMakeReserveCopy)(accountant.carrier, token); }), 0)
        << "an earlier reserve of the same keys";
    EXPECT_THAT(boxes.errors, IsEmpty());
}

// A reserve into a folder of the carrier itself would copy itself for ever: it is refused, and leaves nothing.
TEST_F(ReserveCopy, IntoAFolderOfItsOwnCarrierIsRefused)
{
    // The folder does not exist yet, so finding it afterwards would mean that the copy had begun.
    const std::string inner = platform::toUtf8(director.carrier) + "inner/";
    EXPECT_EQ(entry(contracts::kMakeReserveCopy)(director.carrier, inner), 1);
    EXPECT_THAT(boxes.errors, ElementsAre("Резервное копирование выполнить не удалось."));
    EXPECT_FALSE(std::filesystem::exists(inner));
    // The refusal must leave the source carrier readable, with its key in place.
    EXPECT_EQ(keysOn(director.carrier), 1U);
}

// A disk that fails one write, copy or sync of a reserve copy: the reserve is whole, or nothing of it is there, and
// no secret key lies about in a half-made copy.
TEST_F(ReserveCopy, ThatFailsTakesAwayWhatItWrote)
{
    const std::string reserve = folder.path("reserve/");
    // Repeats the copy with a fault at one file event after another. Each round first removes the
    // reserve, since a whole one from an earlier round would pass for the result of this one.
    const int points = test::runAtEachFailPoint({
        .prepare = [&] { std::filesystem::remove_all(reserve); },
        .run =
            [&](int failAt, int error) {
                // Set right before the call, so that the events counted are those of the copy and
                // not those of the preparation.
                test::failAtFileEvent(failAt, error);
                return entry(contracts::kMakeReserveCopy)(director.carrier, reserve) == 0;
            },
        .check =
            [&](int failAt, bool succeeded) {
                // A copy may succeed in spite of the fault; then the reserve has to be usable.
                // Otherwise even its folder must be gone.
                if (succeeded)
                    EXPECT_EQ(keysOn(reserve), 1U) << failAt;
                else
                    EXPECT_FALSE(std::filesystem::exists(reserve)) << failAt;
            },
    });
    // Keeps the test from passing idly: if the faults reached hardly any file event, check would
    // have proved little.
    EXPECT_GT(points, 3);
}

TEST_F(ReserveCopy, OntoATokenAsksItsPinOnceAndNamesItsFilesByNumber)
{
    test::TokenReader reader("4711");
    test::ModalScript script;
    const auto typePin = [](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "Ввод пароля для доступа к eToken");
        test::typeText("4711\n");
    };
    // The first entry is for the copy and the second for the listing at the end. A copy that asked
    // twice would use up the one that the listing needs.
    script.then(typePin).then(typePin);
    ASSERT_EQ(entry(contracts::kMakeReserveCopy)(director.carrier, "etoken:\\0001\\"), 0);
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_TRUE(reader.holds("A000/0001/0001"));
    EXPECT_TRUE(reader.holds("A000/0001/CA00/0001"));

    // The PIN went with the closed library: the copy is read after a second question.
    EXPECT_EQ(keysOn("etoken:\\0001\\"), 1U);
    EXPECT_EQ(platform::certs::certificateFiles("etoken:\\0001\\ca00").size(), 1U);
}

TEST_F(ReserveCopy, OntoATokenThatRefusesThePinReportsTheLibraryCode)
{
    test::TokenReader reader("4711");
    test::ModalScript script;
    script.then([](QWidget&) { test::typeText("1111\n"); });
    // Here the entry answers with the library's own code, which the error box quotes, and not with
    // the 1 that it gives for its own refusals.
    EXPECT_EQ(entry(contracts::kMakeReserveCopy)(director.carrier, "etoken:\\0001\\"), 215);
    EXPECT_THAT(boxes.errors,
                ElementsAre("Ошибка библиотеки MessagePro [215] при операции Копирование ключевого носителя"));
    // Nothing may reach the token without the right PIN.
    EXPECT_FALSE(reader.holds("A000/0001/0001"));
}

TEST_F(ReserveCopy, OntoATokenReplacesWhatItHeldSoThatARefreshedReserveSignsUnderTheNewPassword)
{
    test::TokenReader reader("4711");
    const std::string token = "etoken:\\0001\\";
    {
        // The script is confined to this block, so each copy has a PIN entry of its own and none
        // is left over for the signing.
        test::ModalScript script;
        script.then([](QWidget&) { test::typeText("4711\n"); });
        ASSERT_EQ(entry(contracts::kMakeReserveCopy)(director.carrier, token), 0);
    }
    const WinText changed = "новый пароль"_win;
    // Changes the password on the director's folder only. Until the second copy, the token still
    // holds the key under the old one.
    ASSERT_EQ(entry(contracts::kChangeKeyPassword)(director.carrier, changed, DOS2WIN(director.password)), 0);
    {
        test::ModalScript script;
        script.then([](QWidget&) { test::typeText("4711\n"); });
        ASSERT_EQ(entry(contracts::kMakeReserveCopy)(director.carrier, token), 0);
    }
    EXPECT_THAT(boxes.errors, IsEmpty());

    // Only the key path moves to the token; the certificate is still looked for where it was.
    account::getZBR_INIT()->get("KeyMP")->get(0)->add("KeyPath", token);
    queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
    test::ModalScript script;
    script.then([](QWidget&) { test::typeText("4711\n"); });
    // Signing under the new password works only if the second copy took the place of the first.
    signAs(kDirector, WIN2DOS(changed));
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_EQ(account::QueueRow(queue()).status(), account::QueueStatus::NeedsSecondSignature);
}

TEST_F(ReserveCopy, FromTheFloppyToItselfWipesNothing)
{
    ASSERT_EQ(platform::certs::copyCarrier(director.carrier, "a:"), platform::certs::Code::Ok);
    const std::string original = folder.read("floppy/carrier.dat");
    // The target is a folder on the floppy that is also the source, so both are in one drive and
    // the module has to ask before it wipes anything.
    EXPECT_EQ(entry(contracts::kMakeReserveCopy)("a:", "a:\\Директор"_dos), 1);
    EXPECT_THAT(boxes.questions, ElementsAre(HasSubstr("В дисководе осталась исходная дискета с ключами")));
    EXPECT_THAT(boxes.errors, IsEmpty()) << "the user said no";
    EXPECT_EQ(keysOn("a:"), 1U);
    EXPECT_EQ(folder.read("floppy/carrier.dat"), original);
    // The temporary folder must not stay behind after a refusal either, as it would hold a copy of
    // the secret key.
    EXPECT_FALSE(platform::exists(account::getUserPath() + "mp_rv"));
}

TEST_F(ReserveCopy, FromTheFloppyOntoAnEarlierReserveOfTheSameKeys)
{
    ASSERT_EQ(platform::certs::copyCarrier(director.carrier, "a:"), platform::certs::Code::Ok);
    // Made from the floppy itself, so the disk to be wiped holds the same keys as the original.
    ASSERT_EQ(platform::certs::copyCarrier("a:", folder.path("earlier/")), platform::certs::Code::Ok);
    const std::string original = folder.read("floppy/carrier.dat");

    // The user swaps the disks only after being told that the original is still in the drive.
    boxes.answerOtherwise = [&](const std::string&) {
        // The original leaves the drive before the reserve goes in: the name "floppy" has to be
        // free for the second rename. Returning 1 afterwards is the user's yes.
        std::filesystem::rename(folder.path("floppy"), folder.path("original"));
        std::filesystem::rename(folder.path("earlier"), folder.path("floppy"));
        return 1;
    };
    ASSERT_EQ(entry(contracts::kMakeReserveCopy)("a:", "a:\\Директор"_dos), 0);
    EXPECT_THAT(boxes.questions, ElementsAre(HasSubstr("Вставьте резервную дискету.\n Продолжить ?")));
    EXPECT_THAT(boxes.messages,
                ElementsAre("Вставьте резервную дискету.\nВнимание !\nВсе данные на резервной дискете будут удалены.",
                            "Резервное копирование выполнено успешно."));
    // The order of the stages matters with a single drive: the keys go to a temporary folder while
    // the original is in, then the reserve is emptied, then it is filled from that folder.
    EXPECT_THAT(boxes.waits, ElementsAre("Копирование во временный каталог", "Очистка резервной дискеты",
                                         "Резервное копирование ключей"));
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_EQ(keysOn("a:"), 1U);
    EXPECT_EQ(keysOn(folder.path("original/")), 1U);
    // The original disk must be untouched, although the drive that it came from was wiped.
    EXPECT_EQ(folder.read("original/carrier.dat"), original);
    EXPECT_FALSE(platform::exists(account::getUserPath() + "mp_rv"));
}

// A carrier that an earlier version left in the shared floppy folder is copied into the installation's own one, which
// holds no original to be wiped, and the shared folder stays as it was.
TEST_F(ReserveCopy, FromTheSharedFloppyGoesIntoTheInstallationsOwn)
{
    const char* variable = std::getenv("DESK_FLOPPY_FOLDER");
    // The text is copied before unsetenv, after which the pointer from getenv may no longer be
    // used.
    const std::optional<std::string> saved = variable ? std::optional<std::string>(variable) : std::nullopt;
    ::unsetenv("DESK_FLOPPY_FOLDER");
    // Names the shared folder only. This drops the fixture's own mapping, so "a:" falls back to
    // the installation's FLOPPY folder.
    platform::certs::setCarrierFolders({.sharedFloppy = folder.path("shared/")});
    ASSERT_EQ(platform::certs::copyCarrier(director.carrier, folder.path("shared/")), platform::certs::Code::Ok);
    const std::string original = folder.read("shared/carrier.dat");

    // Source and target are both written "a:", yet reading finds the shared folder and writing
    // goes to the installation's own. No disk has to be swapped, and so no question is asked.
    EXPECT_EQ(entry(contracts::kMakeReserveCopy)("a:", "a:"), 0);
    EXPECT_THAT(boxes.questions, IsEmpty());
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_EQ(keysOn(folder.path("FLOPPY/")), 1U);
    EXPECT_EQ(folder.read("shared/carrier.dat"), original);
    EXPECT_EQ(keysOn(folder.path("shared/")), 1U);
    if (saved)
        ::setenv("DESK_FLOPPY_FOLDER", saved->c_str(), 1);
}

TEST_F(ReserveCopy, FromTheFloppyEmptiesAnOldTemporaryFolderFirst)
{
    ASSERT_EQ(platform::certs::copyCarrier(director.carrier, "a:"), platform::certs::Code::Ok);
    // A leftover in the temporary folder, which could otherwise travel on to the reserve together
    // with the keys.
    folder.write(kUser + "mp_rv/left/over.txt", "from a copy that failed");
    boxes.answerOtherwise = [&](const std::string&) {
        // The original is taken out and nothing is put in, so the copy has to make the floppy
        // folder anew.
        std::filesystem::rename(folder.path("floppy"), folder.path("original"));
        return 1;
    };
    ASSERT_EQ(entry(contracts::kMakeReserveCopy)("a:", "a:"), 0);
    EXPECT_EQ(boxes.waits.front(), "Очистка резервного каталога");
    EXPECT_EQ(keysOn("a:"), 1U);
    EXPECT_FALSE(platform::exists(account::getUserPath() + "mp_rv"));
}

TEST_F(ReserveCopy, ChecksThatTheCarrierIsInItsDrive)
{
    // A carrier in a folder passes the check although this folder was never made: only tokens and
    // floppies are asked for.
    EXPECT_EQ(entry(contracts::kCheckCryptoDrive)(folder.path("anywhere/"), "Директор"_win), 0);
    EXPECT_EQ(entry(contracts::kCheckCryptoDrive)("etoken:\\0007\\", "Директор"_win), 1);
    EXPECT_THAT(boxes.errors, ElementsAre(HasSubstr("Устройство eToken с ключом для Директорне найдено.")));
    {
        // The reader exists in this block only. Its presence is enough, with no keys on the token.
        const test::TokenReader reader;
        EXPECT_EQ(entry(contracts::kCheckCryptoDrive)("etoken:\\0007\\", "Директор"_win), 0) << "no PIN asked";
    }
    boxes.errors.clear();

    // A single no to the request for the disk, which ends the check with 1.
    boxes.answers = {0};
    EXPECT_EQ(entry(contracts::kCheckCryptoDrive)("a:", "Директор"_win), 1);
    EXPECT_THAT(boxes.questions, ElementsAre("Вставте пожалуйста дискету с ключами для Директор.\n Продолжить ?"));
    ASSERT_EQ(platform::certs::copyCarrier(director.carrier, "a:"), platform::certs::Code::Ok);
    // With keys on the floppy the check passes.
    EXPECT_EQ(entry(contracts::kCheckCryptoDrive)("a:", "Директор"_win), 0);
}

}  // namespace
}  // namespace sealalpha
