/*
 * Exercises key creation, lookup, password changes and the adding of public records against real
 * files, and checks the return codes together with the sizes and bytes left on disk. The sizes
 * follow a pattern: a public record takes 225 bytes, and a name's first key takes 264 bytes in the
 * secret file, with 160 for the next key under that name. Refused calls are checked for what they
 * leave unchanged as much as for their code.
 */
#include "crypto/ukt/tests/ukt_fixture.h"
#include "tests/support/full_disk.h"

#include <sys/stat.h>

#include <filesystem>

namespace {

class KeyFiles : public test::UktFixture {};

// The mask drops the file type and keeps the permission bits. A missing file gives -1, which
// cannot equal an expected mode such as 0600.
int modeOf(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 0777) : -1;
}

}  // namespace

TEST_F(KeyFiles, KeysGrowBothFilesAndOnlyTheNewestIsCurrent)
{
    const std::string keys = keyFolder("keys");
    ASSERT_EQ(makeKey(keys, "Director", "secret"), 0);
    EXPECT_EQ(folder.read("keys/pubkeys.ukt").size(), 225u);
    EXPECT_EQ(folder.read("keys/seckeys.ukt").size(), 264u);
    EXPECT_EQ(modeOf(folder.path("keys/seckeys.ukt")), 0600);
    EXPECT_FALSE(folder.exists("keys/pubkeys.ukt.bak")) << "nothing was there to keep";

    // Room for 64 characters and the terminating zero; a public key likewise takes 200 and one.
    // This id is kept to show later that the second key is a different one.
    char firstId[65];
    ASSERT_EQ(I_ZBRGetKey(keys.c_str(), keys.c_str(), "Director", "secret", nullptr, nullptr, firstId, nullptr), 0);

    char keyId[65];
    char publicKey[201];
    ASSERT_EQ(I_ZBRMakeKey(keys.c_str(), keys.c_str(), "Director", "secret", "02.02.2026", "02.02.2027", "1", keyId,
                           publicKey),
              0);
    const std::string publicKeys = folder.read("keys/pubkeys.ukt");
    ASSERT_EQ(publicKeys.size(), 450u);
    EXPECT_EQ(folder.read("keys/seckeys.ukt").size(), 424u);
    // The last byte of a record marks the current key. Records end at 224 and 449, and adding the
    // second key has turned the first one's mark to '0'.
    EXPECT_EQ(publicKeys[224], '0');
    EXPECT_EQ(publicKeys[449], '1');
    // The backup holds the state before the second key, hence one record. The secret file's backup
    // must be as private as the file itself.
    EXPECT_EQ(folder.read("keys/pubkeys.ukt.bak").size(), 225u);
    EXPECT_EQ(modeOf(folder.path("keys/seckeys.ukt.bak")), 0600);

    char created[11];
    char valid[11];
    char currentId[65];
    char currentKey[201];
    ASSERT_EQ(I_ZBRGetKey(keys.c_str(), keys.c_str(), "Director", "secret", created, valid, currentId, currentKey), 0);
    EXPECT_STREQ(created, "02.02.2026");
    EXPECT_STREQ(valid, "02.02.2027");
    EXPECT_STREQ(currentId, keyId);
    EXPECT_STREQ(currentKey, publicKey);
    EXPECT_STRNE(currentId, firstId);
    EXPECT_EQ(std::string(currentKey).find_first_not_of("0123456789ABCDEF"), std::string::npos);

    // Without the secret file the same comes from the public record, and no password is needed.
    char publicId[65];
    // With neither secret folder nor password, the dates and the id are still those of the newest
    // key.
    ASSERT_EQ(I_ZBRGetKey(keys.c_str(), nullptr, "Director", nullptr, created, valid, publicId, nullptr), 0);
    EXPECT_STREQ(publicId, keyId);
}

TEST_F(KeyFiles, AnotherPasswordChangesNothing)
{
    const std::string keys = keyFolder("keys");
    ASSERT_EQ(makeKey(keys, "Director", "secret"), 0);
    const std::string publicKeys = folder.read("keys/pubkeys.ukt");
    const std::string secretKeys = folder.read("keys/seckeys.ukt");

    // A second key under a known name needs that name's password. The refusal must come before
    // anything is written, as both files are compared byte for byte.
    EXPECT_EQ(makeKey(keys, "Director", "other"), 117);
    EXPECT_EQ(folder.read("keys/pubkeys.ukt"), publicKeys);
    EXPECT_EQ(folder.read("keys/seckeys.ukt"), secretKeys);

    // One letter: the name alone would match by chance once in a few hundred tries.
    ASSERT_EQ(makeKey(keys, "A", "one"), 0);
    for (const char* password : {"two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"})
        EXPECT_EQ(I_ZBRGetKey(keys.c_str(), keys.c_str(), "A", password, nullptr, nullptr, nullptr, nullptr), 117)
            << password;
}

TEST_F(KeyFiles, RefusesNamesAndDatesThatDoNotFit)
{
    const std::string keys = keyFolder("keys");
    // The longest name is 63 bytes, which with its zero fills a field of 64; one more gives 101.
    const std::string longest(63, 'n');
    EXPECT_EQ(makeKey(keys, longest.c_str(), ""), 0);
    EXPECT_EQ(makeKey(keys, (longest + "n").c_str(), ""), 101);
    char id[65];
    char key[201];
    // The date needs two digits for day and month, so "1.1.2026" gives 109. A null name is told
    // apart from an unknown one: 116 here, 113 in the lookups below.
    EXPECT_EQ(I_ZBRMakeKey(keys.c_str(), keys.c_str(), "Clerk", "", "1.1.2026", "01.01.2027", "1", id, key), 109);
    EXPECT_EQ(I_ZBRMakeKey(keys.c_str(), keys.c_str(), nullptr, "", "01.01.2026", "01.01.2027", "1", id, key), 116);
    EXPECT_EQ(I_ZBRGetKey(keys.c_str(), keys.c_str(), "", "", nullptr, nullptr, nullptr, nullptr), 113);
    EXPECT_EQ(I_ZBRGetKey(keys.c_str(), keys.c_str(), "Nobody", "", nullptr, nullptr, nullptr, nullptr), 113);
    EXPECT_EQ(I_ZBRGetKey(folder.path("none").c_str(), nullptr, "Clerk", "", nullptr, nullptr, nullptr, nullptr), 107);
}

TEST_F(KeyFiles, ChangesThePasswordAndKeepsTheOldFileAside)
{
    const std::string keys = keyFolder("keys");
    ASSERT_EQ(makeKey(keys, "Director", "old"), 0);
    ASSERT_EQ(makeKey(keys, "Clerk", "clerk"), 0);
    // Taken after both keys exist. Making the second key left a backup of its own, holding just
    // the first, so the comparison below shows that the password change made a new one.
    const std::string before = folder.read("keys/seckeys.ukt");

    EXPECT_EQ(I_ZBRChangeContPsw(keys.c_str(), "Director", "wrong", "new"), 117);
    EXPECT_EQ(I_ZBRChangeContPsw(keys.c_str(), "Nobody", "old", "new"), 113);
    ASSERT_EQ(I_ZBRChangeContPsw(keys.c_str(), "Director", "old", "new"), 0);

    // The content is encrypted anew at the same length, and the other name's key must still open
    // with its own password.
    EXPECT_EQ(folder.read("keys/seckeys.ukt").size(), before.size());
    EXPECT_EQ(folder.read("keys/seckeys.ukt.bak"), before);
    auto keyOf = [&](const char* name, const char* password) {
        return I_ZBRGetKey(keys.c_str(), keys.c_str(), name, password, nullptr, nullptr, nullptr, nullptr);
    };
    EXPECT_EQ(keyOf("Director", "new"), 0);
    EXPECT_EQ(keyOf("Director", "old"), 117);
    EXPECT_EQ(keyOf("Clerk", "clerk"), 0);
}

TEST_F(KeyFiles, AnEmptyPasswordAndALongOneWork)
{
    const std::string keys = keyFolder("keys");
    ASSERT_EQ(makeKey(keys, "Empty", ""), 0);
    EXPECT_EQ(I_ZBRGetKey(keys.c_str(), keys.c_str(), "Empty", "", nullptr, nullptr, nullptr, nullptr), 0);

    // The container key holds 32 bytes of the password: the rest does not count.
    const std::string longer(40, 'p');
    ASSERT_EQ(makeKey(keys, "Long", longer.c_str()), 0);
    EXPECT_EQ(I_ZBRGetKey(keys.c_str(), keys.c_str(), "Long", std::string(32, 'p').c_str(), nullptr, nullptr, nullptr,
                          nullptr),
              0);
}

TEST_F(KeyFiles, AddsForeignRecordsOnlyWhenWholeAndNew)
{
    const std::string bank = keyFolder("bank");
    const std::string keys = keyFolder("keys");
    ASSERT_EQ(makeKey(bank, "Bank", "bank"), 0);
    const std::string record = folder.path("bank/pubkeys.ukt");

    // The call adds to an existing file and does not create one.
    EXPECT_EQ(I_ZBRAddPubKey(keys.c_str(), "Bank", record.c_str()), 104) << "no pubkeys.ukt yet";

    ASSERT_EQ(makeKey(keys, "Director", "secret"), 0);
    // The right length with the wrong content, then real content cut to 200 of its 225 bytes: both
    // give 110, and the file must not have grown.
    const std::string junk = folder.write("junk", std::string(225, 'x'));
    const std::string part = folder.write("part", folder.read("bank/pubkeys.ukt").substr(0, 200));
    EXPECT_EQ(I_ZBRAddPubKey(keys.c_str(), "Bank", junk.c_str()), 110);
    EXPECT_EQ(I_ZBRAddPubKey(keys.c_str(), "Bank", part.c_str()), 110);
    EXPECT_EQ(folder.read("keys/pubkeys.ukt").size(), 225u);

    ASSERT_EQ(I_ZBRAddPubKey(keys.c_str(), "Bank", record.c_str()), 0);
    EXPECT_EQ(folder.read("keys/pubkeys.ukt").size(), 450u);
    // A record that is there already counts as success but is not stored twice.
    ASSERT_EQ(I_ZBRAddPubKey(keys.c_str(), "Bank", record.c_str()), 0);
    EXPECT_EQ(folder.read("keys/pubkeys.ukt").size(), 450u) << "known already";

    int count = 0;
    ASSERT_EQ(I_ZBRGetCountPubKey(keys.c_str(), &count), 0);
    EXPECT_EQ(count, 2);
    char name[64];
    ASSERT_EQ(I_ZBRGetPubKeyFromNumber(keys.c_str(), name, 1), 0);
    EXPECT_STREQ(name, "Bank");
    // Numbers start at 0, so with two records 2 is already past the end.
    EXPECT_EQ(I_ZBRGetPubKeyFromNumber(keys.c_str(), name, 2), 113);

    // 450 + 5 = 455 bytes is no multiple of 225. The whole file is then refused, even for record
    // 0, which is itself intact.
    folder.write("keys/pubkeys.ukt", folder.read("keys/pubkeys.ukt") + "short");
    EXPECT_EQ(I_ZBRGetCountPubKey(keys.c_str(), &count), 110);
    EXPECT_EQ(I_ZBRGetPubKeyFromNumber(keys.c_str(), name, 0), 110);
}

TEST_F(KeyFiles, NamesAreFoldedAndMappedBack)
{
    const std::string keys = keyFolder("keys");
    // cp1251 "Пётр №1" is kept as "Петр N1", and either spelling finds it.
    const char spelt[] = "\xCF\xB8\xF2\xF0 \xB9\x31";
    const char folded[] = "\xCF\xE5\xF2\xF0 N1";
    ASSERT_EQ(makeKey(keys, spelt, "\xEF\xE0\xF0\xEE\xEB\xFC"), 0);
    // The name field starts at byte 140 and is kept in code page 866, while callers pass cp1251:
    // the first letter is \x8F here and \xCF there. Seven characters and the zero make the 8 bytes
    // compared.
    EXPECT_EQ(folder.read("keys/pubkeys.ukt").substr(140, 8), std::string("\x8F\xA5\xE2\xE0 N1\0", 8));
    EXPECT_EQ(
        I_ZBRGetKey(keys.c_str(), keys.c_str(), folded, "\xEF\xE0\xF0\xEE\xEB\xFC", nullptr, nullptr, nullptr, nullptr),
        0);
    char name[64];
    ASSERT_EQ(I_ZBRGetPubKeyFromNumber(keys.c_str(), name, 0), 0);
    EXPECT_STREQ(name, folded);
}

TEST_F(KeyFiles, AForeignNameWithoutItsTerminatorIsCut)
{
    const std::string keys = keyFolder("keys");
    ASSERT_EQ(makeKey(keys, "Director", "secret"), 0);
    std::string foreign = folder.read("keys/pubkeys.ukt");
    // Fills all 64 bytes of the name field, leaving no zero to end it. The reader must stop after
    // 63, so that the name and its terminator fit a caller's buffer of 64.
    foreign.replace(140, 64, std::string(64, 'F'));
    folder.write("keys/pubkeys.ukt", folder.read("keys/pubkeys.ukt") + foreign);

    char name[64];
    ASSERT_EQ(I_ZBRGetPubKeyFromNumber(keys.c_str(), name, 1), 0);
    EXPECT_EQ(std::string(name), std::string(63, 'F'));
}

TEST_F(KeyFiles, AKeyThatCannotBeStoredWholeLeavesBothFilesAsTheyWere)
{
    // The public file of one folder holds the director alone; the secret file of another holds the clerk too.
    const std::string publicKeys = keyFolder("public");
    const std::string secretKeys = keyFolder("secret");
    char id[65];
    char key[201];
    ASSERT_EQ(I_ZBRMakeKey(publicKeys.c_str(), secretKeys.c_str(), "Director", "one", "01.01.2026", "01.01.2027", "1",
                           id, key),
              0);
    // The clerk's first key goes into a folder of its own; the next call makes a second one whose
    // secret half joins the director's. As a new name there it takes the full 264 bytes, hence
    // 528.
    ASSERT_EQ(makeKey(keyFolder("clerk"), "Clerk", "two"), 0);
    ASSERT_EQ(I_ZBRMakeKey(folder.path("clerk").c_str(), secretKeys.c_str(), "Clerk", "two", "01.01.2026", "01.01.2027",
                           "1", id, key),
              0);
    const std::string publicBefore = folder.read("public/pubkeys.ukt");
    const std::string secretBefore = folder.read("secret/seckeys.ukt");
    ASSERT_EQ(publicBefore.size(), 225u);
    ASSERT_EQ(secretBefore.size(), 528u);

    // Declared outside the block so that the limit on the disk is lifted before the files are read
    // and compared.
    int result = 0;
    {
        // Room for the new public file of 450 bytes, not for the secret one.
        const test::FullDisk disk(500);
        // A second key for the director would bring the secret file to 528 + 160 = 688 bytes, more
        // than the 500 allowed.
        result = I_ZBRMakeKey(publicKeys.c_str(), secretKeys.c_str(), "Director", "one", "02.01.2026", "02.01.2027",
                              "1", id, key);
    }
    EXPECT_EQ(result, 105);
    // Whichever file is written first, neither may keep the new key: a public record without its
    // secret half would name a key that nobody can use.
    EXPECT_EQ(folder.read("public/pubkeys.ukt"), publicBefore);
    EXPECT_EQ(folder.read("secret/seckeys.ukt"), secretBefore);
}
