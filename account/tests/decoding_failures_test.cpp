/*
 * Tests the list of received files whose decoding failed, which is kept as a text file in the user
 * folder with one name to a line.
 */
#include "account/decoding_failures.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace account {
namespace {

class DecodingFailures : public testing::Test, protected test::UserFolder {};

TEST_F(DecodingFailures, AreKeptInTheUserFolderForAsLongAsTheirAnswersAreThere)
{
    const std::string gone = "c00001.req";
    const std::string kept = "c00002.req";
    folder.write(kReceive + gone, "encrypted");
    folder.write(kReceive + kept, "encrypted");
    EXPECT_FALSE(hasFailedDecoding(gone));

    ASSERT_TRUE(noteFailedDecoding(gone));
    // Noted twice on purpose: the exact content checked below allows one line only.
    ASSERT_TRUE(noteFailedDecoding(gone));
    EXPECT_TRUE(hasFailedDecoding(gone));
    EXPECT_FALSE(hasFailedDecoding(kept));
    EXPECT_EQ(folder.read(kUser + "undecoded.lst"), gone + "\n");

    std::filesystem::remove(folder.path(kReceive + gone));
    // Noting another name is what drops the one whose file is gone.
    ASSERT_TRUE(noteFailedDecoding(kept));
    EXPECT_EQ(folder.read(kUser + "undecoded.lst"), kept + "\n") << "an answer that has left is forgotten";
}

}  // namespace
}  // namespace account
