/*
 * Tests carriers from the outside: how "a:" and token paths are mapped, how carriers are created,
 * copied and told apart, when a PIN is asked, and which floppy folder an installation reads and
 * writes. The Carriers fixture names the floppy's folder outright; InstallationFloppies names only
 * the shared one and lets each test choose the installation. These settings belong to the whole
 * process, so both fixtures reset them after each test. TokenReader plays a reader with a token in
 * it and counts the PIN questions.
 */
#include "platform/certs/certs.h"
#include "platform/certs/stored_files.h"
#include "platform/certs/tests/support/pki.h"
#include "platform/certs/tests/support/token_reader.h"
#include "tests/support/folders.h"
#include "tests/support/second_process.h"

#include <gtest/gtest.h>

#include "platform/token/token.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace {

using namespace platform::certs;
using platform::winFromUtf8;

class Carriers : public testing::Test {
protected:
    void SetUp() override { setCarrierFolders({folder.path("floppy")}); }
    // Without the reset, "a:" would still lead into this test's temporary folder when the next
    // test runs.
    void TearDown() override { setCarrierFolders({}); }

    test::TempFolder folder;
};

TEST_F(Carriers, MapTheFloppyToItsFolderAndKeepTokenPaths)
{
    // Each expected folder ends in a separator, so that a file name can be appended directly. The
    // drive letter matches in either case, and the rest of the path keeps its spelling.
    const struct {
        std::string_view path;
        std::string expected;
    } cases[] = {
        {"a:", folder.path("floppy\\")},
        {"a:/", folder.path("floppy\\")},
        {"a:\\", folder.path("floppy\\")},
        {"A:\\KEYS", folder.path("floppy\\KEYS\\")},
        {"abc\\", "abc\\"},
        {"a:x", "a:x\\"},  // only "a:" itself is the floppy
    };
    for (const auto& [path, expected] : cases) {
        const Outcome<std::string> mapped = carrierFolder(path);
        ASSERT_TRUE(mapped) << path;
        EXPECT_EQ(*mapped, expected) << path;
    }
    EXPECT_EQ(carrierFolder("etoken:\\0001\\").code(), Code::TokenAbsent) << "no reader";
    EXPECT_FALSE(tokenPresent("etoken:\\0001\\"));

    // From here a token is present, so the path that gave TokenAbsent above is now accepted and
    // gets its closing separator.
    test::TokenReader reader;
    EXPECT_EQ(*carrierFolder("etoken:\\0001"), "etoken:\\0001\\");
    EXPECT_TRUE(tokenPresent("etoken:\\0001\\"));
    EXPECT_FALSE(tokenPresent("etoken:\\..\\")) << "names on a token are numbers";
    EXPECT_FALSE(tokenPresent("etoken:\\keys\\"));
    EXPECT_EQ(reader.questions(), 0) << "presence needs no PIN";
    reader.eject();
    EXPECT_EQ(carrierFolder("etoken:\\0001\\").code(), Code::TokenAbsent);
    // These only put names together, so they work after the token is ejected. The authorities'
    // folder is "ca00" on a token and "ca" elsewhere.
    EXPECT_EQ(authorityFolder("etoken:\\0001\\"), "etoken:\\0001\\ca00");
    EXPECT_EQ(authorityFolder("a:"), "a:\\ca");
    EXPECT_EQ(revocationFolder("keys\\"), "keys\\crl");
}

TEST_F(Carriers, AreCreatedOnceAndOverwriteOnlyTheirOwnFiles)
{
    const std::string carrier = folder.path("program/");
    // A foreign file in the carrier's folder; it must outlive both the creation and the
    // overwriting below.
    folder.write("program/frontdesk.ini", "kept");
    EXPECT_EQ(checkCarrier(carrier), Code::NoCarrier);  // a folder without carrier files
    EXPECT_EQ(checkCarrier(folder.path("missing/")), Code::NoCarrier);

    ASSERT_EQ(createCarrier(carrier, false), Code::Ok);
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "secret", "first"}));
    EXPECT_EQ(checkCarrier(carrier), Code::Ok);
    EXPECT_EQ(createCarrier(carrier, false), Code::CarrierExists);
    // The refused creation must not have touched the key made before it.
    EXPECT_EQ(listKeys(carrier)->size(), 1u);

    // Overwriting removes the old carrier's key, so the list is empty afterwards, while the
    // foreign file stays.
    ASSERT_EQ(createCarrier(carrier, true), Code::Ok);
    EXPECT_TRUE(listKeys(carrier)->empty());
    EXPECT_EQ(folder.read("program/frontdesk.ini"), "kept");
}

TEST_F(Carriers, AreToldFromTheirCopies)
{
    const std::string carrier = folder.path("keys/");
    ASSERT_EQ(createCarrier(carrier, false), Code::Ok);
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "secret"}));
    const Outcome<std::string> original = carrierIdentity(carrier);
    ASSERT_TRUE(original);
    // Asking again must give the same identity, which shows that it is stored and not made up at
    // each call.
    EXPECT_EQ(carrierIdentity(carrier).value(), *original);

    ASSERT_EQ(copyCarrier(carrier, "a:"), Code::Ok);
    // A copy of a copy: the keys travel along both steps, but each carrier gets an identity of its
    // own.
    ASSERT_EQ(copyCarrier("a:", folder.path("again/")), Code::Ok);
    EXPECT_NE(carrierIdentity("a:").value(), *original);
    EXPECT_NE(carrierIdentity(folder.path("again/")).value(), carrierIdentity("a:").value());
    EXPECT_EQ(listKeys(folder.path("again/"))->size(), 1u);

    // A carrier made before identities gets one, and keeps it.
    folder.write("older/carrier.dat", "Key-Carrier: 1\n");
    const Outcome<std::string> older = carrierIdentity(folder.path("older/"));
    ASSERT_TRUE(older);
    EXPECT_EQ(carrierIdentity(folder.path("older/")).value(), *older);
    EXPECT_NE(*older, *original);
    // Receiving an identity must leave the old carrier recognizable as one.
    EXPECT_EQ(checkCarrier(folder.path("older/")), Code::Ok);
    EXPECT_EQ(carrierIdentity(folder.path("missing/")).code(), Code::NoCarrier);
}

TEST_F(Carriers, KeepKeysToTheirOwner)
{
    const std::string carrier = folder.path("keys/");
    ASSERT_EQ(createCarrier(carrier, false), Code::Ok);
    const Outcome<KeyInfo> key = generateKey(carrier, {"ECR3410", "secret"});
    ASSERT_TRUE(key);
    struct stat status {};
    ASSERT_EQ(stat(key->file.c_str(), &status), 0);
    // The mask drops the file type bits; what remains must be reading and writing for the owner
    // and nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(Carriers, CopyOntoATokenUnderNumberedNamesAndStayUsable)
{
    const std::string carrier = folder.path("keys/");
    ASSERT_EQ(createCarrier(carrier, false), Code::Ok);
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "secret", "one"}));
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "secret", "two"}));
    folder.write("keys/notes.txt", "not a carrier file");
    test::TokenReader reader;

    // The marker and the two keys fill 0001 to 0003. The notes are no carrier file, so 0004 must
    // not appear.
    ASSERT_EQ(copyCarrier(carrier, "etoken:\\0001\\"), Code::Ok);
    EXPECT_TRUE(reader.holds("A000/0001/0001"));
    EXPECT_TRUE(reader.holds("A000/0001/0003"));
    EXPECT_FALSE(reader.holds("A000/0001/0004"));
    EXPECT_EQ(checkCarrier("etoken:\\0001\\"), Code::Ok);
    const Outcome<Keys> copied = Keys::load("etoken:\\0001\\", "secret");
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->infos().size(), 2u);
    EXPECT_EQ(reader.questions(), 1) << "the PIN is asked once and kept";

    // A copy made again, after a password change, replaces the keys and leaves the token's other files.
    const Outcome<std::string> other = copyFileToCarrier(folder.path("keys/notes.txt"), "etoken:\\0001\\");
    ASSERT_TRUE(other);
    // Only the carrier on the disk changes its password; the token keeps keys under the old one
    // until the next copy.
    ASSERT_EQ(changePasswords(carrier, "secret", "changed"), Code::Ok);
    ASSERT_EQ(copyCarrier(carrier, "etoken:\\0001\\"), Code::Ok);
    // Counts the keys that the password does not open. A key left from the first copy would still
    // be under "secret" and show up here.
    int rejected = 0;
    const Outcome<Keys> refreshed = Keys::load("etoken:\\0001\\", "changed", [&](const KeyInfo&) { ++rejected; });
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(refreshed->infos().size(), 2u);
    EXPECT_EQ(rejected, 0);
    EXPECT_EQ(readStored(*other).value(), "not a carrier file");

    // A copy replaces the keys at its destination, so a carrier must not be copied onto itself,
    // not even when the path is spelled differently.
    EXPECT_NE(copyCarrier(carrier, carrier), Code::Ok);
    EXPECT_NE(copyCarrier("etoken:\\0001\\", "etoken:\\1\\"), Code::Ok) << "the same directory";
    ASSERT_EQ(copyCarrier("etoken:\\0001\\", folder.path("back/")), Code::Ok);
    EXPECT_EQ(listKeys(folder.path("back/"))->size(), 2u);
    reader.eject();
    EXPECT_EQ(copyCarrier(carrier, "etoken:\\0009\\"), Code::TokenAbsent);
}

TEST_F(Carriers, OnATokenMakeKeysAndKeepAuthoritiesBehindThePin)
{
    test::TokenReader reader;
    const std::string token = "etoken:\\0002\\";
    ASSERT_EQ(createCarrier(token, false), Code::Ok);
    const Outcome<KeyInfo> key = generateKey(token, {"ECR3410", "secret", "token key"});
    ASSERT_TRUE(key);
    EXPECT_EQ(key->file, "etoken:\\0002\\0002") << "after the marker";
    EXPECT_EQ(createCarrier(token, false), Code::CarrierExists);

    const test::Pki pki;
    const Outcome<Stored> stored = storeCertificate(authorityFolder(token), pki.authority().certificate());
    ASSERT_TRUE(stored);
    // Numbering starts again inside the authorities' folder, whatever the carrier's own folder
    // holds.
    EXPECT_EQ(stored->path, "etoken:\\0002\\ca00\\0001");
    EXPECT_TRUE(reader.holds("A000/0002/CA00/0001"));
    // The same certificate stored twice is recognized and reported.
    EXPECT_TRUE(storeCertificate(authorityFolder(token), pki.authority().certificate())->alreadyThere);
    const Outcome<Trust> trust = Trust::ofCarrier(token);  // "crl" names nothing on a token: nothing revoked
    ASSERT_TRUE(trust);
    EXPECT_EQ(trust->check(pki.authority().certificate()), Code::Ok);
    EXPECT_EQ(changePasswords(token, "secret", "другой"_dos), Code::Ok);
    // Creating, storing, checking and changing passwords all ran on the one PIN given at the
    // start.
    EXPECT_EQ(reader.questions(), 1);

    // With the kept PIN dropped, the next operation has to ask, which makes the second question.
    forgetTokenPins();
    EXPECT_EQ(listKeys(token)->size(), 1u);
    EXPECT_EQ(reader.questions(), 2);
}

TEST_F(Carriers, OnATokenGiveTheCodeOfAPinThatDoesNotOpenIt)
{
    test::TokenReader reader;
    const std::string token = "etoken:\\0001\\";
    ASSERT_EQ(createCarrier(token, false), Code::Ok);
    forgetTokenPins();
    // The creation has already asked for the PIN, so the later count is taken relative to this
    // number.
    const int asked = reader.questions();

    // No answer at all stands for a user who closes the question; that is Cancelled and not a
    // refused PIN.
    reader.answer(std::nullopt);
    EXPECT_EQ(checkCarrier(token), Code::Cancelled);
    reader.answer("4321");
    EXPECT_EQ(Keys::load(token, "").code(), Code::TokenPinRefused);
    EXPECT_EQ(generateKey(token, {}).code(), Code::TokenPinRefused) << "a refused PIN is asked again";
    // One question was cancelled and two were answered wrongly. Neither outcome is remembered, so
    // each of the three calls asked anew.
    EXPECT_EQ(reader.questions(), asked + 3);
    // The successful login also clears the count of wrong tries, on which the loop below relies.
    reader.answer("1234");
    EXPECT_EQ(checkCarrier(token), Code::Ok);

    forgetTokenPins();
    reader.answer("4321");
    // With a limit of n tries, the first n - 1 wrong answers give TokenPinRefused, and the n-th,
    // after the loop, gives TokenLocked.
    for (int refused = 0; refused + 1 < platform::token::kLoginTries; ++refused)
        ASSERT_EQ(checkCarrier(token), Code::TokenPinRefused);
    EXPECT_EQ(checkCarrier(token), Code::TokenLocked);
    reader.answer("1234");
    EXPECT_EQ(checkCarrier(token), Code::TokenLocked) << "locked also for the right PIN";
    EXPECT_EQ(copyCarrier(token, folder.path("copy/")), Code::TokenLocked);

    // A missing token is reported as absent even though it was locked when it left.
    reader.eject();
    EXPECT_EQ(checkCarrier(token), Code::TokenAbsent);
    EXPECT_EQ(Keys::load(token, "").code(), Code::TokenAbsent);
}

}  // namespace

namespace {

/// "a:" without a folder named for it: the installation's own, over the one that every installation once shared.
class InstallationFloppies : public testing::Test {
protected:
    void SetUp() override
    {
        // The variable would name a folder for "a:" and so bypass what these tests examine. Its
        // value is copied before unsetenv, after which the pointer from getenv may no longer be
        // used.
        if (const char* variable = std::getenv("DESK_FLOPPY_FOLDER"))
            savedVariable = variable;
        ::unsetenv("DESK_FLOPPY_FOLDER");
        // Only the shared folder is set; the floppy's own folder stays unnamed, so the
        // installation decides.
        setCarrierFolders({.sharedFloppy = folder.path("program/FLOPPY")});
    }
    void TearDown() override
    {
        setInstallationFolder({});
        setCarrierFolders({});
        // Restored only if it was set before; an optional tells an unset variable from an empty
        // one.
        if (savedVariable)
            ::setenv("DESK_FLOPPY_FOLDER", savedVariable->c_str(), 1);
    }

    [[nodiscard]] std::size_t keysOnFloppy() const { return listKeys("a:").value().size(); }

    test::TempFolder folder;
    std::optional<std::string> savedVariable;
};

TEST_F(InstallationFloppies, KeepTheKeysThatTheSharedFloppyHeldAndMakeNewOnesApart)
{
    // A key that an earlier version made on the floppy, in the program folder, for the installation of the director.
    const std::string shared = folder.path("program/FLOPPY/");
    ASSERT_EQ(createCarrier(shared, false), Code::Ok);
    ASSERT_TRUE(generateKey(shared, {"ECR3410", "secret", "director"}));

    // The first installation has no floppy folder yet, so "a:" is read from the shared one.
    setInstallationFolder(folder.path("first/"));
    EXPECT_EQ(keysOnFloppy(), 1U) << "found where it was";
    // This write creates the installation's own floppy folder. As that holds no carrier, reading
    // must still reach the shared one.
    EXPECT_EQ(makeStoredFolder("a:\\Бухгалтер"_dos), Code::Ok);
    EXPECT_TRUE(folder.exists("first/FLOPPY/Бухгалтер"));
    EXPECT_EQ(keysOnFloppy(), 1U) << "a folder of its own on the floppy hides no carrier";
    EXPECT_EQ(Keys::load("a:", "secret")->infos().size(), 1U);

    // A new carrier on the floppy of the second installation never removes the first one's, nor asks to: its own
    // folder holds none.
    setInstallationFolder(folder.path("second/"));
    ASSERT_EQ(createCarrier("a:", false), Code::Ok);
    EXPECT_EQ(createCarrier("a:", false), Code::CarrierExists);
    ASSERT_TRUE(generateKey("a:", {"ECR3410", "other", "accountant"}));
    EXPECT_TRUE(folder.exists("second/FLOPPY/carrier.dat"));
    EXPECT_EQ(listKeys("a:").value().front().name, "accountant");
    // Now that the second installation has a carrier of its own, "a:" leads to its folder, also
    // for a name that does not exist there yet.
    EXPECT_EQ(*mappedPath("a:\\ca"), folder.path("second/FLOPPY") + "\\ca");

    // Going back to the first installation brings back the director's key: the mapping follows the
    // installation named last.
    setInstallationFolder(folder.path("first/"));
    EXPECT_EQ(listKeys("a:").value().front().name, "director");
    EXPECT_EQ(keysOnFloppy(), 1U);
}

// An installation whose signature kept its key on the floppy that every installation once shared goes on signing
// with it when a second signature of the same installation makes its carrier on the floppy.
TEST_F(InstallationFloppies, KeepTheSharedFloppysKeyOfTheInstallationReachableBesideANewCarrier)
{
    const std::string shared = folder.path("program/FLOPPY/");
    ASSERT_EQ(createCarrier(shared, false), Code::Ok);
    ASSERT_TRUE(generateKey(shared, {"ECR3410", "secret", "director"}));
    setInstallationFolder(folder.path("first/"));
    // The starting point: before the second carrier exists, the key is reached through "a:".
    ASSERT_EQ(Keys::load("a:", "secret")->infos().size(), 1U);

    // The accountant's new key, made on "a:" as the defaults make it: no question is asked.
    ASSERT_EQ(createCarrier("a:", false), Code::Ok);
    ASSERT_TRUE(generateKey("a:", {"ECR3410", "other", "accountant"}));

    // The director's signature still names "a:".
    const auto director = Keys::load("a:", "secret");
    ASSERT_TRUE(director);
    // The accountant's key has another password, so exactly one key, the director's, should open
    // with "secret".
    EXPECT_EQ(director->infos().size(), 1U) << "the director's registered key is no longer reached through a:";
}

// Whatever is written to the floppy goes to the installation's own folder, a reserve copy too: the shared folder's
// carrier is read, and never overwritten.
TEST_F(InstallationFloppies, WriteOnlyIntoTheInstallationsOwnFolder)
{
    const std::string shared = folder.path("program/FLOPPY/");
    ASSERT_EQ(createCarrier(shared, false), Code::Ok);
    ASSERT_TRUE(generateKey(shared, {"ECR3410", "other", "another installation"}));
    // The bytes are kept for comparison. The source below also makes a first key, so a copy into
    // the shared folder would show as a change in this file.
    const std::string sharedKey = folder.read("program/FLOPPY/key0001.pem");
    const std::string source = folder.path("keys/");
    ASSERT_EQ(createCarrier(source, false), Code::Ok);
    ASSERT_TRUE(generateKey(source, {"ECR3410", "secret", "director"}));
    // The content need not be a real certificate, since the file is copied as it is.
    folder.write("keys/cert0000.pem", "certificate");

    setInstallationFolder(folder.path("first/"));
    ASSERT_EQ(listKeys("a:").value().front().name, "another installation") << "read where it was";
    ASSERT_EQ(copyCarrier(source, "a:"), Code::Ok);
    EXPECT_EQ(copyFileToCarrier(source + "cert0000.pem", "a:").code(), Code::Ok);
    EXPECT_EQ(folder.read("program/FLOPPY/key0001.pem"), sharedKey);
    EXPECT_FALSE(folder.exists("program/FLOPPY/cert0000.pem"));
    EXPECT_TRUE(folder.exists("first/FLOPPY/cert0000.pem"));
    // After the copy the installation's own carrier comes first in the list, no longer the one in
    // the shared folder.
    EXPECT_EQ(listKeys("a:").value().front().name, "director");
}

// A process that maps "a:" before any installation is named takes the folder relative paths start from, never the
// shared one, whose keys may be another installation's.
TEST_F(InstallationFloppies, AreTheCurrentFoldersUntilAnInstallationIsNamed)
{
    const std::string shared = folder.path("program/FLOPPY/");
    ASSERT_EQ(createCarrier(shared, false), Code::Ok);
    ASSERT_TRUE(generateKey(shared, {"ECR3410", "other", "another installation"}));
    const std::string installation = folder.path("installation");
    std::filesystem::create_directories(installation);
    // The named installation and the current folder both belong to the process, so a second one
    // tries this and leaves the other tests undisturbed.
    test::SecondProcess fresh([&](test::Peer&) {
        std::filesystem::current_path(installation);
        // Its result comes back through finish, which has to be true before the files are looked
        // at.
        return createCarrier("a:", false) == Code::Ok && generateKey("a:", {"ECR3410", "secret", "director"}).ok();
    });
    EXPECT_TRUE(fresh.finish());
    EXPECT_TRUE(folder.exists("installation/FLOPPY/key0001.pem"));
    // The shared carrier still has just its one key, so the new one was not added there.
    EXPECT_EQ(listKeys(shared).value().size(), 1U);
}

}  // namespace
