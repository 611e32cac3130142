#include "account/queue_row.h"
#include "crypto/alpha/tests/certificate_user.h"
#include "platform/certs/keys.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/folder_copies.h"

#include <filesystem>

namespace sealalpha {
namespace {

namespace fs = std::filesystem;
using testing::IsEmpty;

/// "Смена пароля подписи" over the director's carrier, killed at each write, sync and rename; the carrier holds one
/// key, or two in the middle of a planned key change.
class PasswordChange : public CertificateUser, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        if (GetParam() == 2) {
            ASSERT_EQ(entry(contracts::kMakeCarrierKey)(false, director.carrier, DOS2WIN(director.password)).code, 0);
        }
        fs::copy(carrier(), saved, fs::copy_options::recursive);
    }

    [[nodiscard]] std::string carrier() const { return platform::toUtf8(director.carrier); }

    [[nodiscard]] bool signs(const std::string& password)
    {
        queueOrder();
        boxes.clear();
        signAs(kDirector, password, false);
        queue().getLast();
        return boxes.errors.empty() && boxes.messages.empty() &&
               row().status() == account::QueueStatus::NeedsSecondSignature;
    }

    const WinText fresh = "новый пароль"_win;
    const std::string saved = folder.path("saved");
};

TEST_P(PasswordChange, KilledAnywhereSignsUnderTheOldPasswordOrTheNewAndLeavesNoDraft)
{
    const WinText old = DOS2WIN(director.password);
    bool changed = false;
    const int points = test::runAtEachKillPoint({
        .prepare = [&] { test::copyFolder(saved, carrier()); },
        .run =
            [&](int killAt) {
                test::dieAtFileEvent(killAt);
                return entry(contracts::kChangeKeyPassword)(director.carrier, fresh, old) == 0;
            },
        .check =
            [&](bool ended) {
                // Once the keys open under the new password, no later kill may leave them under the old one.
                const bool underNew = signs(WIN2DOS(fresh));
                EXPECT_TRUE(underNew || signs(director.password));
                EXPECT_FALSE(underNew && signs(director.password));
                EXPECT_TRUE(!changed || underNew);
                EXPECT_TRUE(!ended || underNew);
                changed = underNew;
                EXPECT_THAT(test::draftsBelow(carrier()), IsEmpty());
            },
    });
    EXPECT_GT(points, 6 * GetParam());
    EXPECT_TRUE(changed);
}

INSTANTIATE_TEST_SUITE_P(OverKeys, PasswordChange, testing::Values(1, 2));

}  // namespace
}  // namespace sealalpha
