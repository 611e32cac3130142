/*
 * Checks a person's stored data at two levels: the functions that build, parse and scramble the
 * rights block, and the base that keeps it in rights.dat. The base tests share a fixture that
 * gives each test its own folder and a newly created base. Several of them rely on the base's
 * current record: a login, an add or a search leaves it on a person, and getRight(), field() and
 * deleteRecord() then act on that person.
 */
#include "shell/rights/rights_base.h"
#include "tests/support/folders.h"

#include <gmock/gmock.h>

namespace shell {
namespace {

using account::Right;
using enum RightsResult;

constexpr Right kCreateAndSign = Right::Create | Right::Sign;

TEST(RightsBlock, SpellsTheMaskTheNumberAndTheirSum)
{
    // Sixteen mask digits, four digits of the number, then the sum of those 20 characters with its
    // low byte first: 20 * 48 plus 1 + 1 + 2 makes 964, or 0x03C4.
    const std::string block = "0100010000000000"
                              "0002"
                              "\xC4\x03";
    EXPECT_EQ(plainRightsBlock({kCreateAndSign, 2}), block);
    EXPECT_EQ(parseRightsBlock(block), (Grant{kCreateAndSign, 2}));
}

TEST(RightsBlock, DigestIsScryptOfTheFirstSixteenCharactersSaltedWithTheName)
{
    // hashlib.scrypt(b"0123456789abcdef", salt=b"rights.dat:anna", n=16384, r=8, p=1, dklen=16)
    const std::string expected = "\x7B\x6E\x67\xA8\x79\xAC\x55\x84\xA9\xC5\x1F\xBB\x5B\x16\x0F\x28";
    EXPECT_EQ(passwordDigest("0123456789abcdef and more", "anna"), expected);
}

TEST(RightsBlock, ScramblingUndoesItselfAndNeverGivesZero)
{
    // Zero is left out because a plain block has no such byte: its sum lies between 960 and 1012,
    // that is 0x03C0 to 0x03F4.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string block(kRightsBlockSize, static_cast<char>(byte));
        const std::string stored = scramble(block, "digest", "k1");
        EXPECT_EQ(stored.find('\0'), stored.npos);
        EXPECT_EQ(scramble(stored, "digest", "k1"), block);
    }
}

class RightsBase : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(base.create(), Ok); }

    int numberOf(std::string_view name)
    {
        EXPECT_TRUE(base.getBase()->findFirstRec("NAME", name));
        return base.getRight().value().number;
    }

    /// Changes one byte of a person's DATA in the file.
    void damage(std::string_view name, std::size_t place)
    {
        base.close();
        std::string file = folder.read("rights.dat");
        // A second call with the same place restores the byte, since the change is an XOR. DATA
        // follows the padded name, so place 0 is the digest's first byte and place 16 the first of
        // the rights block.
        file[file.find(name) + ZBR_Rights::kLongestName + place] ^= 0x41;
        folder.write("rights.dat", file);
        ASSERT_EQ(base.open(), Ok);
    }

    // Declared before the base, which takes its path and is destroyed first.
    test::TempFolder folder;
    ZBR_Rights base{folder.path()};
};

TEST_F(RightsBase, TellsWhyALoginFails)
{
    EXPECT_TRUE(base.isFresh());
    ASSERT_EQ(base.add("anna", "secret", kCreateAndSign), Ok);
    EXPECT_FALSE(base.isFresh());

    EXPECT_EQ(base.login("anna", "Secret"), WrongPassword);
    EXPECT_EQ(base.login("Anna", "secret"), NoSuchPerson);
    EXPECT_EQ(base.login("anna", "secret"), Ok);
    EXPECT_EQ(base.getRight(), (Grant{kCreateAndSign, 2}));

    ZBR_Rights otherKey(folder.path(), "zz");
    EXPECT_EQ(otherKey.login("anna", "secret"), NotOpen);
    ASSERT_EQ(otherKey.open(), Ok);
    // The password is right and only the key differs, so the answer is Damaged and not
    // WrongPassword.
    EXPECT_EQ(otherKey.login("anna", "secret"), Damaged);

    const test::TempFolder empty;
    EXPECT_EQ(ZBR_Rights(empty.path()).open(), NotOpen);
    EXPECT_FALSE(empty.exists("rights.dat"));
}

TEST_F(RightsBase, DamageLocksOutOnlyThatPerson)
{
    ASSERT_EQ(base.add("anna", "secret", kCreateAndSign), Ok);
    for (std::size_t place = kDigestSize; place < kDigestSize + kRightsBlockSize; ++place) {
        damage("anna", place);
        // damage() has reopened the base, so the person must be found again before getRight().
        ASSERT_TRUE(base.getBase()->findFirstRec("NAME", "anna"));
        EXPECT_EQ(base.getRight(), std::nullopt) << place;
        damage("anna", place);
    }

    damage("anna", 20);
    EXPECT_EQ(base.login("anna", "secret"), Damaged);
    EXPECT_EQ(base.login(kAdministrator, ""), Ok);
    EXPECT_EQ(base.setPassword("anna", "new"), Damaged);
    EXPECT_EQ(base.add("boris", "", Right::None), Damaged);
}

TEST_F(RightsBase, KeepsBlanksAtTheEdgesOfTheData)
{
    // Found by trying: DATA begins with a blank under the first password and ends with one under the second.
    for (const auto& [password, place] : {std::pair{"pass481", 0}, {"pass262", 37}}) {
        // The second round adds a name that is already there, which replaces the password and
        // still returns Ok.
        ASSERT_EQ(base.add("anna", password, kCreateAndSign), Ok);
        ASSERT_EQ(base.getBase()->field("DATA").getData().value()[place], ' ');
        ASSERT_EQ(base.open(), Ok);
        EXPECT_EQ(base.login("anna", password), Ok);
    }
}

TEST_F(RightsBase, NeverGivesADeletedPersonsNumberAgain)
{
    ASSERT_EQ(base.add("anna", "", Right::None), Ok);
    ASSERT_EQ(base.add("boris", "", Right::None), Ok);
    // The last add() left the base on boris, number 3, so his record goes. vera must then get 4,
    // and anna, added again, keeps her 2.
    ASSERT_TRUE(base.getBase()->deleteRecord());
    ASSERT_EQ(base.add("vera", "", Right::None), Ok);
    ASSERT_EQ(base.add("anna", "again", Right::View), Ok);

    EXPECT_EQ(numberOf("vera"), 4);
    EXPECT_EQ(numberOf("anna"), 2);
    EXPECT_THAT(base.names(), testing::ElementsAre(kAdministrator, "anna", "vera"));
}

TEST_F(RightsBase, PasswordAndRightsChangeApart)
{
    ASSERT_EQ(base.add("anna", "old", Right::View), Ok);
    ASSERT_EQ(base.setRights("anna", kCreateAndSign), Ok);
    EXPECT_EQ(base.login("anna", "old"), Ok);
    ASSERT_EQ(base.setPassword("anna", "new"), Ok);
    EXPECT_EQ(base.login("anna", "old"), WrongPassword);
    EXPECT_EQ(base.login("anna", "new"), Ok);
    EXPECT_EQ(base.getRight(), (Grant{kCreateAndSign, 2}));
}

}  // namespace
}  // namespace shell
