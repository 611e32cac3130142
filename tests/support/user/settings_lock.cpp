/*
 * Runs the same check under two conditions, using a forked process as the rival that holds the
 * lock. Signals keep the order: lock taken, check run, rival released.
 */
#include "tests/support/user/settings_lock.h"

#include "account/user_lock.h"
#include "tests/support/second_process.h"

#include <gmock/gmock.h>

namespace test {

void expectSavingNeedsTheRightAndTheLock(UserFolder& user, const std::function<void()>& expectNoSaving)
{
    user.share();
    UserFolder::setRights(account::Right::Sign);
    expectNoSaving();
    EXPECT_THAT(user.boxes.errors, testing::IsEmpty());

    UserFolder::setRights(account::Right::Settings);
    SecondProcess other([&user](Peer& peer) {
        user.logIn();
        const account::UserLock lock(account::LockSlot::CryptoSettings);
        peer.signal();
        peer.await();
        // A lock that was not obtained makes finish() false, so the check cannot pass unnoticed
        // without a rival.
        return static_cast<bool>(lock);
    });
    other.await();
    expectNoSaving();
    EXPECT_THAT(user.boxes.errors,
                testing::ElementsAre(testing::HasSubstr("Установки редактирует другой пользователь")));
    EXPECT_TRUE(other.finish());
}

}  // namespace test
