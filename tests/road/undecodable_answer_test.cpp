// An answer that cannot be decoded, met on the answers screen with each crypto module: the user learns in one message
// which answer and why, and may go on working, also after a restart. A wrong pass phrase blames no answer.

#include "account/queue_bases.h"
#include "account/user.h"
#include "platform/os/file_system.h"
#include "starter/practicebank/seal.h"
#include "tests/road/office.h"

#include "shell/window/entry_tree.h"
#include <QPlainTextEdit>
#include <QTest>

namespace road {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr int kAnswerType = 17;
constexpr char kDescription[] = "Выписка за май";
constexpr char kNamed[] = "Ошибка при раскодировании документа Выписка за май";

struct ModuleWords {
    const char* module;
    const char* wrongPassPhrase;  ///< what the module says of it; empty for a module that asks for none
    const char* reason;           ///< why bytes that are no message cannot be decoded
};

void PrintTo(const ModuleWords& words, std::ostream* out)
{
    *out << words.module;
}

/// The labels and the text boxes, which the certificate modules' error window uses for the step.
std::string textOf(const QWidget& window)
{
    QString text = window.windowTitle() + '\n' + test::labelsOf(window);
    for (const QPlainTextEdit* box : window.findChildren<QPlainTextEdit*>())
        text += '\n' + box->toPlainText();
    return text.toStdString();
}

/// Reads the box, and closes it as a person would. With a name, the box is photographed.
test::ModalScript::Step read(std::string& text, const QString& screenshot = {})
{
    return [&text, screenshot](QWidget& box) {
        text = textOf(box);
        if (!screenshot.isEmpty())
            test::saveScreenshot(box, screenshot);
        if (test::findButton(box, "ОК"))
            test::clickButton(box, "ОК");
        else
            test::pressKey(Qt::Key_Return);
    };
}

class UndecodableAnswer : public testing::WithParamInterface<ModuleWords>, public Office {
protected:
    UndecodableAnswer() : Office(GetParam().module) {}

    /// The bank's statement, signed and encrypted for the user, cut short on the way: the user's key opens it, and
    /// the rest is missing.
    void receiveDamaged(const std::string& name)
    {
        const auto seal = practicebank::makeSeal(bank().settings(), bank().settings().folder + "WORK\\");
        std::string message = seal->encrypt(seal->sign(platform::dosFromUtf8("Выписка по счёту за май\r\n")));
        message.resize(message.size() * 2 / 3);
        const std::string path = account::getRecievePath() + name;
        ASSERT_TRUE(platform::writeFile(path, message));
        ASSERT_TRUE(
            account::appendTask(path, kAnswerType, platform::dosFromUtf8(kDescription), account::QueueBase::Incoming));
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

    /// The bank's statement, encrypted for the user but signed by nobody: the module asks whether to go on.
    void receiveUnsigned(const std::string& name)
    {
        const auto seal = practicebank::makeSeal(bank().settings(), bank().settings().folder + "WORK\\");
        const std::string path = account::getRecievePath() + name;
        ASSERT_TRUE(platform::writeFile(path, seal->encrypt(platform::dosFromUtf8("Выписка по счёту за май\r\n"))));
        ASSERT_TRUE(
            account::appendTask(path, kAnswerType, platform::dosFromUtf8(kDescription), account::QueueBase::Incoming));
    }

    void expectToBeHeld()
    {
        dialogs.answer("Расшифруйте принятые ответы");
        EXPECT_EQ(tryToGoTo(kPreparation), kAnswers);
    }
};

TEST_P(UndecodableAnswer, IsNamedWithItsReasonAndThenNoLongerHoldsTheUser)
{
    const ModuleWords words = GetParam();
    firstDay([&] {
        receiveDamaged("broken.ans");
        goTo(kAnswers);
        expectToBeHeld();

        if (*words.wrongPassPhrase) {
            passPhrase = "not the pass phrase";
            std::string said;
            dialogs.then(presentKey(keyHolder)).then(read(said));
            click("Раскод.");
            EXPECT_THAT(said, HasSubstr(words.wrongPassPhrase));
            EXPECT_THAT(said, Not(HasSubstr(kDescription)));
            passPhrase = test::Practice::kPassPhrase;
            expectToBeHeld();
        }

        std::string said;
        dialogs.then(presentKey(keyHolder)).then(read(said, QString("undecodable-answer-") + words.module));
        if (std::string_view(words.module) == "omega")
            dialogs.then([](QWidget& protocol) {
                EXPECT_THAT(protocol.windowTitle().toStdString(), Not(testing::IsEmpty()));
                test::pressKey(Qt::Key_Escape);
            });
        click("Раскод.");
        EXPECT_THAT(said, HasSubstr(kNamed));
        EXPECT_THAT(said, HasSubstr(words.reason));
        EXPECT_EQ(tryToGoTo(kPreparation), kPreparation);
        leave();
    });

    dayOf(kAdministrator, [&] {
        goTo(kAnswers);
        EXPECT_EQ(tryToGoTo(kPreparation), kPreparation) << "the answer was tried before the restart";

        receiveDamaged("untried.ans");
        goTo(kAnswers);
        expectToBeHeld();
        leave();
    });
}

TEST_P(UndecodableAnswer, DeclinedAsNotTheBanksNoLongerHoldsTheUser)
{
    if (std::string_view(GetParam().module) == "gamma")
        GTEST_SKIP() << "the token library encrypts only a signed file";
    firstDay([&] {
        receiveUnsigned("unsigned.ans");
        goTo(kAnswers);
        expectToBeHeld();

        dialogs.then(presentKey(keyHolder)).answer("Документ 'Выписка за май' подписан не банком\nПродолжать ?", "Нет");
        click("Раскод.");
        EXPECT_EQ(tryToGoTo(kPreparation), kPreparation);
        leave();
    });

    dayOf(kAdministrator, [&] {
        goTo(kAnswers);
        EXPECT_EQ(tryToGoTo(kPreparation), kPreparation) << "the answer was declined before the restart";
        leave();
    });
}

INSTANTIATE_TEST_SUITE_P(Crypto, UndecodableAnswer,
                         testing::Values(ModuleWords{"omega", "Неверный пароль", "is cut short or cannot be read"},
                                         ModuleWords{"gamma", "Пароль не верен !", "при операции Расшифровка файла"},
                                         ModuleWords{"alpha", "Пароль не верен !", "Ошибка библиотеки MessagePro"},
                                         ModuleWords{"beta", "Считывание секретного ключа", "Расшифровка файла"},
                                         ModuleWords{"delta", "", "Ощибка расшифровки файла"}),
                         [](const auto& info) { return std::string(info.param.module); });

}  // namespace
}  // namespace road
