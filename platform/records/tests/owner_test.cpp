/*
 * Tests the owner name that can lock a file: setting it through setOwner(), opening with right and
 * wrong names, the read-only access it can leave to others, and taking it away. Owners starts each
 * test with an open file of one record, and a second RecordFile on the same path plays the
 * stranger. The last test stands apart and checks reset and version.
 */
#include "platform/records/tests/record_files.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>

namespace records::test {
namespace {

class Owners : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(file.create(creationBlock(8, {{.position = 1, .length = 8}})), status::kOk);
        ASSERT_EQ(file.open(), status::kOk);
        ASSERT_EQ(file.insert("record-1"), status::kOk);
    }

    // The name goes into the data buffer and again into the key buffer, and the two have to agree.
    // "same" as the key stands for a copy of `name`, made before the zero is added; the resize
    // gives the key the 255 bytes that the call is told of.
    int setOwner(RecordFile& on, std::string name, int access, std::string key = "same")
    {
        if (key == "same")
            key = name;
        name.push_back('\0');
        key.resize(255);
        std::uint32_t length = static_cast<std::uint32_t>(name.size());
        return BTRCALL(op::kSetOwner, on.block, name.data(), length, key.data(), 255, static_cast<std::int8_t>(access));
    }

    const ::test::TempFolder folder;
    const std::string path = folder.path("OWNED.DAT");
    RecordFile file{path};
};

TEST_F(Owners, AnOwnedFileOpensOnlyWithItsName)
{
    // Refused in turn are the access value 4, two names that differ, and a name of nine characters
    // where eight are accepted. None of them leaves an owner behind, or the fourth call would
    // answer kOwnerAlreadySet.
    EXPECT_EQ(setOwner(file, "Secret12", 4), status::kBadOwner);
    EXPECT_EQ(setOwner(file, "Secret12", 0, "Other"), status::kBadOwner);
    EXPECT_EQ(setOwner(file, "TooLong12", 0), status::kBadOwner);
    ASSERT_EQ(setOwner(file, "Secret12", 0), status::kOk);
    EXPECT_EQ(setOwner(file, "Another", 0), status::kOwnerAlreadySet);
    ASSERT_EQ(file.close(), status::kOk);

    RecordFile other(path);
    for (const std::string_view wrong : {"", "secret12", "Secret1", "TooLong12"})
        EXPECT_EQ(other.open(open_mode::kNormal, wrong), status::kBadOwner) << wrong;
    ASSERT_EQ(other.open(open_mode::kNormal, "Secret12"), status::kOk);
    ASSERT_EQ(other.get(op::kGetFirst), status::kOk);
    EXPECT_EQ(other.update("record-2"), status::kOk);

    // The name is nowhere in the file, not even in the clear in its pages.
    EXPECT_EQ(folder.read("OWNED.DAT").find("Secret12"), std::string::npos);
}

TEST_F(Owners, ReadingAccessLetsOthersReadOnly)
{
    ASSERT_EQ(setOwner(file, "Reader", 1), status::kOk);
    RecordFile other(path);
    ASSERT_EQ(other.open(), status::kOk);
    ASSERT_EQ(other.get(op::kGetFirst), status::kOk);
    EXPECT_EQ(other.update("record-2"), status::kAccessDenied);
    EXPECT_EQ(other.close(), status::kOk);
    // Without a name the file opens for reading, but a wrong name is refused all the same.
    EXPECT_EQ(other.open(open_mode::kNormal, "Wrong"), status::kBadOwner);

    // Only who gave the name may take it away.
    ASSERT_EQ(other.open(), status::kOk);
    std::string nothing;
    EXPECT_EQ(other.call(op::kClearOwner, nothing, 0), status::kBadOwner);
    ASSERT_EQ(file.call(op::kClearOwner, nothing, 0), status::kOk);
    ASSERT_EQ(file.close(), status::kOk);
    ASSERT_EQ(file.open(), status::kOk);
    ASSERT_EQ(file.get(op::kGetFirst), status::kOk);
    EXPECT_EQ(file.update("record-3"), status::kOk);
}

TEST(RecordManager, ResetClosesEveryFileAndVersionIsSix)
{
    const ::test::TempFolder folder;
    RecordFile file(folder.path("a.dat"));
    ASSERT_EQ(file.create(creationBlock(8, {{.position = 1, .length = 8}})), status::kOk);
    ASSERT_EQ(file.open(), status::kOk);
    std::string nothing;
    ASSERT_EQ(file.call(op::kBeginTransaction, nothing, 0), status::kOk);
    ASSERT_EQ(file.insert("record-1"), status::kOk);
    // The reset also takes back the open transaction: ending it finds none, and the file opened
    // again is empty.
    ASSERT_EQ(file.call(op::kReset, nothing, 0), status::kOk);
    EXPECT_EQ(file.get(op::kGetFirst), status::kFileNotOpen);
    EXPECT_EQ(file.call(op::kEndTransaction, nothing, 0), status::kNoTransaction);
    ASSERT_EQ(file.open(), status::kOk);
    EXPECT_EQ(file.get(op::kGetFirst), status::kEndOfFile);

    std::string version(10, '\0');
    ASSERT_EQ(file.call(op::kVersion, version, 0), status::kOk);
    EXPECT_GE(version[0] | version[1] << 8, 6);
    EXPECT_EQ(file.call(999, nothing, 0), status::kInvalidOperation);
}

}  // namespace
}  // namespace records::test
