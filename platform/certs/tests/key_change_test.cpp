#include "platform/certs/carrier_change.h"
#include "platform/certs/certs.h"
#include "platform/certs/stored_files.h"
#include "platform/certs/tests/support/token_reader.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/folder_copies.h"
#include "tests/support/folder_syncs/folder_syncs.h"
#include "tests/support/folders.h"
#include "tests/support/second_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

namespace {

using namespace platform::certs;
namespace fs = std::filesystem;

constexpr std::string_view kOlderKey = "DB\\CRYPT\\ckd.key";

/// What a carrier opens with one password: every key, or fewer.
std::size_t keysOpenedBy(const std::string& carrier, const std::string& password)
{
    const Outcome<Keys> keys = Keys::load(carrier, password);
    return keys ? keys->infos().size() : 0;
}

/// A carrier with two keys under the old password, as a planned key change leaves it.
void makeTwoKeys(const std::string& carrier)
{
    ASSERT_EQ(createCarrier(carrier, false), Code::Ok);
    for (const char* name : {"current", "next"})
        ASSERT_TRUE(generateKey(carrier, {"ECR3410", "старый"_dos, name}));
}

/// A carrier made once in `original`, and copied afresh to `carrier` before each run.
struct SavedCarrier {
    void restore() const { test::copyFolder(original, carrier); }

    test::TempFolder folder;
    const std::string original = folder.path("original/");
    const std::string carrier = folder.path("keys/");
};

/// Changes the passwords from the old to the new in the process of `test`, which pauses at the first event after the
/// `renames`th rename that `counts` until the test lets it go on.
bool changePausedAfter(test::Peer& test, const std::string& carrier, int renames,
                       const std::function<bool(const std::string& target)>& counts)
{
    int seen = 0;
    const test::FileEventWatch watch([&](const test::FileEvent& event, long) {
        if (event.call == test::FileCall::Rename && counts(event.target) && ++seen == renames)
            test::pauseAtFileEvent(1, [&] {
                test.signal();
                test.await();
            });
    });
    return changePasswords(carrier, "старый"_dos, "новый"_dos) == Code::Ok;
}

bool isKeyDraft(const std::string& target)
{
    return target.find(".~draft-key-") != std::string::npos;
}

class KeyChange : public testing::TestWithParam<int>, protected SavedCarrier {
protected:
    void SetUp() override
    {
        ASSERT_EQ(createCarrier(original, false), Code::Ok);
        for (int key = 0; key < GetParam(); ++key)
            ASSERT_TRUE(generateKey(original, {"ECR3410", "старый"_dos}));
    }

    /// The event at which the note of a change is renamed into place, watched over a change that is not killed.
    int notePoint() const
    {
        restore();
        int events = 0;
        int note = 0;
        {
            const test::FileEventWatch watch([&](const test::FileEvent& event, long) {
                ++events;
                if (event.call == test::FileCall::Rename && event.target.ends_with(".~draft-change"))
                    note = events;
            });
            EXPECT_EQ(changePasswords(carrier, "старый"_dos, "новый"_dos), Code::Ok);
        }
        return note;
    }
};

// Killed anywhere, the carrier opens whole with the old password until the note is down, and whole with the new one
// from then on; the next use leaves no draft, and so no copy of a secret key, in the folder.
TEST_P(KeyChange, KilledAtAnyPointLeavesEveryKeyUnderOnePassword)
{
    const std::size_t keys = static_cast<std::size_t>(GetParam());
    const int note = notePoint();
    ASSERT_GT(note, 0);
    int killedAt = 0;
    const int points = test::runAtEachKillPoint({
        .prepare =
            [&] {
                ++killedAt;
                restore();
            },
        .run =
            [&](int killAt) {
                test::dieAtFileEvent(killAt);
                return changePasswords(carrier, "старый"_dos, "новый"_dos) == Code::Ok;
            },
        .check =
            [&](bool ended) {
                const bool changed = ended || killedAt > note;
                EXPECT_EQ(keysOpenedBy(carrier, changed ? "новый"_dos : "старый"_dos), keys);
                EXPECT_EQ(keysOpenedBy(carrier, changed ? "старый"_dos : "новый"_dos), 0U);
                EXPECT_EQ(test::draftsBelow(carrier), std::vector<std::string>());
                EXPECT_EQ(listKeys(carrier)->size(), keys);
            },
    });
    EXPECT_GT(points, note);
}

INSTANTIATE_TEST_SUITE_P(OverKeys, KeyChange, testing::Values(1, 2));

TEST(KeyChangeDrafts, ThatAKilledWriteLeftAreRemovedAndANoteWithoutItsDraftsChangesNothing)
{
    test::TempFolder folder;
    const std::string carrier = folder.path("keys/");
    ASSERT_EQ(createCarrier(carrier, false), Code::Ok);
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "старый"_dos}));
    const std::string key = folder.read("keys/key0001.pem");
    folder.write("keys/.~draft-1234567", key);
    folder.write("keys/DB/CRYPT/.~draft-89", key);
    folder.write("keys/.~draft-change", "Key-Change: 1\n.~draft-key-key0001.pem\tkey0001.pem\nEnd\n");
    folder.write("keys/notes.txt", "stays");

    EXPECT_EQ(keysOpenedBy(carrier, "старый"_dos), 1U);
    EXPECT_EQ(test::draftsBelow(carrier), std::vector<std::string>());
    EXPECT_EQ(folder.read("keys/key0001.pem"), key);
    EXPECT_EQ(folder.read("keys/notes.txt"), "stays");

    // A note cut short, as a medium whose writes are not whole could leave it, was never finished.
    folder.write("keys/.~draft-key-key0001.pem", "Key-Name: another\n-----BEGIN ENCRYPTED PRIVATE KEY-----\n");
    folder.write("keys/.~draft-change", "Key-Change: 1\n.~draft-key-key0001.pem\tkey0");
    EXPECT_EQ(keysOpenedBy(carrier, "старый"_dos), 1U);
    EXPECT_EQ(test::draftsBelow(carrier), std::vector<std::string>());
    EXPECT_EQ(folder.read("keys/key0001.pem"), key);
}

// A planned key change makes a second key beside the first; killed, it leaves the carrier with the old key alone or
// with both, and no draft of the new one after the next use.
TEST(PlannedKeyChange, KilledAtAnyPointLeavesNoDraftOfTheNewKey)
{
    const SavedCarrier saved;
    const std::string& carrier = saved.carrier;
    ASSERT_EQ(createCarrier(saved.original, false), Code::Ok);
    ASSERT_TRUE(generateKey(saved.original, {"ECR3410", "пароль"_dos, "current"}));
    const int points = test::runAtEachKillPoint({
        .prepare = [&] { saved.restore(); },
        .run =
            [&](int killAt) {
                test::dieAtFileEvent(killAt);
                return generateKey(carrier, {"ECR3410", "пароль"_dos, "next"}).ok();
            },
        .check =
            [&](bool ended) {
                const std::size_t keys = keysOpenedBy(carrier, "пароль"_dos);
                EXPECT_TRUE(keys == 2 || (!ended && keys == 1)) << keys;
                EXPECT_EQ(test::draftsBelow(carrier), std::vector<std::string>());
            },
    });
    EXPECT_GT(points, 1);
}

// An older carrier keeps its one key in a fixed file, whose password changes by a replace of that file alone.
TEST(OlderKeyChange, KilledAtAnyPointLeavesTheKeyUnderOnePasswordAndNoDraft)
{
    const SavedCarrier saved;
    const std::string& carrier = saved.carrier;
    ASSERT_EQ(createCarrier(saved.original, false), Code::Ok);
    ASSERT_TRUE(generateKey(saved.original, {.password = "", .file = std::string(kOlderKey)}));
    const std::string keyFile = carrier + std::string(kOlderKey);
    const int points = test::runAtEachKillPoint({
        .prepare = [&] { saved.restore(); },
        .run =
            [&](int killAt) {
                test::dieAtFileEvent(killAt);
                return changeKeyFilePassword(keyFile, "", "пароль"_dos) == Code::Ok;
            },
        .check =
            [&](bool ended) {
                const bool changed = Keys::loadFile(keyFile, "другой"_dos).code() == Code::KeyUnreadable;
                EXPECT_TRUE(changed || !ended);
                EXPECT_TRUE(Keys::loadFile(keyFile, changed ? std::string("пароль"_dos) : std::string()).ok());
                EXPECT_EQ(test::draftsBelow(carrier), std::vector<std::string>());
            },
    });
    EXPECT_GT(points, 1);
}

// A disk that fails one write, sync, rename or deletion of a change: the keys are under the password that the answer
// gives, every one of them, and the next use leaves no draft.
TEST(KeyChangeOnAFailingDisk, LeavesTheKeysUnderThePasswordThatItAnswers)
{
    const SavedCarrier saved;
    const std::string& carrier = saved.carrier;
    ASSERT_NO_FATAL_FAILURE(makeTwoKeys(saved.original));
    for (const int error : {EIO, ENOSPC}) {
        const int points = test::runAtEachFailPoint({
            .error = error,
            .prepare = [&] { saved.restore(); },
            .run =
                [&](int failAt, int failWith) {
                    test::failAtFileEvent(failAt, failWith);
                    return changePasswords(carrier, "старый"_dos, "новый"_dos) == Code::Ok;
                },
            .check =
                [&](int failAt, bool succeeded) {
                    EXPECT_EQ(keysOpenedBy(carrier, succeeded ? "новый"_dos : "старый"_dos), 2U) << failAt;
                    EXPECT_EQ(test::draftsBelow(carrier), std::vector<std::string>()) << failAt;
                },
        });
        EXPECT_GT(points, 8);
    }
}

// A token renames nothing, so its change writes each key from a draft kept on the token; killed anywhere, it leaves
// the keys under one password, the old one until the note is written, and the next use leaves no draft there.
TEST(KeyChangeOnAToken, KilledAtAnyPointLeavesEveryKeyUnderOnePassword)
{
    test::TempFolder folder;
    const std::string original = folder.path("original/");
    ASSERT_NO_FATAL_FAILURE(makeTwoKeys(original));
    test::TokenReader reader;
    const std::string token = "etoken:\\0001\\";
    bool changed = false;
    const int points = test::runAtEachKillPoint({
        .prepare = [&] { ASSERT_EQ(copyCarrier(original, token), Code::Ok); },
        .run =
            [&](int killAt) {
                test::dieAtFileEvent(killAt);
                return changePasswords(token, "старый"_dos, "новый"_dos) == Code::Ok;
            },
        .check =
            [&](bool ended) {
                const bool underNew = keysOpenedBy(token, "новый"_dos) == 2;
                EXPECT_TRUE(underNew || keysOpenedBy(token, "старый"_dos) == 2);
                EXPECT_TRUE(underNew || (!ended && !changed)) << "once changed, changed for good";
                changed = underNew;
                EXPECT_TRUE(storedEntries(token + std::string(kTokenChangeFolder)).value().empty());
                EXPECT_EQ(listKeys(token)->size(), 2U);
            },
    });
    EXPECT_TRUE(changed);
    EXPECT_GT(points, 6);
}

// Another workstation that opens the carrier while a change has written its drafts and not yet its note leaves them
// be, and the change ends whole.
TEST(KeyChangeOfAnotherWorkstation, KeepsItsDraftsFromTheKeysThatAreOpenedMeanwhile)
{
    test::TempFolder folder;
    const std::string carrier = folder.path("keys/");
    ASSERT_NO_FATAL_FAILURE(makeTwoKeys(carrier));
    // Paused at the first event after both drafts are down, before the note.
    test::SecondProcess other([&](test::Peer& test) { return changePausedAfter(test, carrier, 2, isKeyDraft); });
    ASSERT_TRUE(other.await());
    EXPECT_EQ(test::draftsBelow(carrier).size(), 2U);
    EXPECT_EQ(keysOpenedBy(carrier, "старый"_dos), 2U) << "the change has not come to its note";
    EXPECT_EQ(test::draftsBelow(carrier).size(), 2U) << "nor did opening the keys take its drafts away";
    other.signal();
    EXPECT_TRUE(other.finish());
    EXPECT_EQ(keysOpenedBy(carrier, "новый"_dos), 2U);
    EXPECT_EQ(test::draftsBelow(carrier), std::vector<std::string>());
}

// The same on a carrier of an earlier version, which has no marker: a reader in another process, such as a signature,
// neither takes the first draft away nor keeps the change from ending whole.
TEST(KeyChangeOfAnotherWorkstation, KeepsItsDraftsOnACarrierWithoutAMarker)
{
    test::TempFolder folder;
    const std::string carrier = folder.path("keys/");
    ASSERT_NO_FATAL_FAILURE(makeTwoKeys(carrier));
    fs::remove(fs::path(carrier) / "carrier.dat");
    ASSERT_EQ(keysOpenedBy(carrier, "старый"_dos), 2U);
    // Paused at the first event after the first draft is down.
    test::SecondProcess other([&](test::Peer& test) { return changePausedAfter(test, carrier, 1, isKeyDraft); });
    ASSERT_TRUE(other.await());
    ASSERT_EQ(test::draftsBelow(carrier).size(), 1U);
    EXPECT_EQ(keysOpenedBy(carrier, "старый"_dos), 2U);
    EXPECT_EQ(test::draftsBelow(carrier).size(), 1U) << "a reader took the draft of a change that goes on";
    other.signal();
    const bool changed = other.finish();
    EXPECT_EQ(keysOpenedBy(carrier, changed ? "новый"_dos : "старый"_dos), 2U);
    EXPECT_TRUE(changed);
    EXPECT_EQ(test::draftsBelow(carrier), std::vector<std::string>());
}

// A token is held as well: a listing from another process while a change is under way leaves its drafts be.
TEST(KeyChangeOfAnotherWorkstation, KeepsItsDraftsOnAToken)
{
    test::TempFolder folder;
    const std::string original = folder.path("original/");
    ASSERT_NO_FATAL_FAILURE(makeTwoKeys(original));
    test::TokenReader reader;
    const std::string token = "etoken:\\0001\\";
    ASSERT_EQ(copyCarrier(original, token), Code::Ok);
    const std::string drafts = token + std::string(kTokenChangeFolder);
    test::SecondProcess other(
        [&](test::Peer& test) { return changePausedAfter(test, token, 1, [](const std::string&) { return true; }); });
    ASSERT_TRUE(other.await());
    ASSERT_EQ(storedEntries(drafts).value().size(), 1U);
    EXPECT_EQ(keysOpenedBy(token, "старый"_dos), 2U);
    EXPECT_EQ(storedEntries(drafts).value().size(), 1U) << "a reader took the draft of a change that goes on";
    other.signal();
    EXPECT_TRUE(other.finish());
    EXPECT_EQ(keysOpenedBy(token, "новый"_dos), 2U);
    EXPECT_TRUE(storedEntries(drafts).value().empty());
}

// A note that is down although its write failed, and that cannot be taken back, is the commit point: the change is
// answered as made, since the next use would finish it.
TEST(KeyChangeOnAFailingDisk, AnswersMadeForANoteThatCannotBeTakenBack)
{
    test::TempFolder folder;
    const std::string carrier = folder.path("keys/");
    ASSERT_NO_FATAL_FAILURE(makeTwoKeys(carrier));
    test::SecondProcess other([&](test::Peer&) {
        // Every call after the note's rename fails, up to and with the removal of the note.
        bool failing = false;
        const test::FileEventWatch watch([&](const test::FileEvent& event, long result) {
            if (event.call == test::FileCall::Rename && event.target.ends_with(".~draft-change"))
                failing = true;
            else if (failing && result < 0 && event.call == test::FileCall::Delete &&
                     event.path.ends_with(".~draft-change"))
                failing = false;
            if (failing)
                test::failAtFileEvent(1, EIO);
        });
        return changePasswords(carrier, "старый"_dos, "новый"_dos) == Code::Ok;
    });
    const bool changed = other.finish();
    EXPECT_EQ(keysOpenedBy(carrier, changed ? "новый"_dos : "старый"_dos), 2U) << "answered " << changed;
    EXPECT_TRUE(changed);
    EXPECT_EQ(test::draftsBelow(carrier), std::vector<std::string>());
}

// A power cut keeps only the names that a sync of their folder saw: the drafts and the note must be among them, or the
// change that the user was told of could come back half made.
TEST(KeyChangeThroughAPowerCut, SyncsTheFolderOverEveryDraftAndTheNote)
{
    test::TempFolder folder;
    const std::string carrier = folder.path("keys/");
    ASSERT_NO_FATAL_FAILURE(makeTwoKeys(carrier));
    const test::FolderSyncs syncs;
    ASSERT_EQ(changePasswords(carrier, "старый"_dos, "новый"_dos), Code::Ok);
    const fs::path synced = fs::path(carrier).parent_path();
    for (const char* name : {".~draft-key-key0001.pem", ".~draft-key-key0002.pem", ".~draft-change"})
        EXPECT_TRUE(syncs.saw(synced, name)) << name;
}

}  // namespace
