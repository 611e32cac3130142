// An answer that cannot be decoded, met on the answers screen: the user learns which and why, and may go on working.

#include "account/queue_bases.h"
#include "account/user.h"
#include "platform/os/file_system.h"
#include "tests/road/office.h"

#include "shell/window/entry_tree.h"
#include <QTest>

namespace road {
namespace {

constexpr int kAnswerType = 17;

class UndecodableAnswer : public Office {
protected:
    /// Bytes that no crypto module takes for a message of the bank.
    static void receiveDamaged(const std::string& name)
    {
        const std::string path = account::getRecievePath() + name;
        ASSERT_TRUE(platform::writeFile(path, "damaged on the way"));
        ASSERT_TRUE(account::appendTask(path, kAnswerType, name, account::QueueBase::Incoming));
    }

    /// Clicks the entry in the tree, and gives the entry that is chosen afterwards.
    QString tryToGoTo(const QString& entry)
    {
        QTreeWidget& tree = *window().tree;
        const auto nodes = tree.findItems(entry, Qt::MatchExactly);
        EXPECT_EQ(nodes.size(), 1) << entry.toStdString();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(nodes.front()).center());
        return tree.currentItem()->text(0);
    }
};

TEST_F(UndecodableAnswer, HoldsTheUserOnTheScreenOnlyUntilItHasBeenTried)
{
    firstDay([&] {
        receiveDamaged("broken.ans");
        goTo(kAnswers);
        dialogs.answer("Расшифруйте принятые ответы");
        EXPECT_EQ(tryToGoTo(kPreparation), kAnswers);

        // The RSA module names the answer, then shows its engine's protocol, which says why.
        dialogs.then(presentKey(keyHolder))
            .answer("Ошибка при раскодировании документа broken.ans")
            .then([](QWidget& protocol) {
                EXPECT_THAT(protocol.windowTitle().toStdString(), testing::Not(testing::IsEmpty()));
                test::pressKey(Qt::Key_Escape);
            });
        click("Раскод.");
        EXPECT_EQ(tryToGoTo(kPreparation), kPreparation);

        // Another answer that has not been tried holds the user again.
        receiveDamaged("untried.ans");
        goTo(kAnswers);
        dialogs.answer("Расшифруйте принятые ответы");
        EXPECT_EQ(tryToGoTo(kPreparation), kAnswers);
        leave();
    });
}

}  // namespace
}  // namespace road
