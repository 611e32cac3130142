/*
 * Drives the prompt for a key and password, and checks who is proposed, which password is returned
 * and when it is remembered. Most tests go through ask(), which scripts the user's step and then
 * calls askKey; where no window is needed, a KeyChoice is built directly. keyMemory() carries
 * state from one prompt to the next, so the order of the calls within a test matters.
 */
#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "modules/queuedesk/coding/key_choice.h"
#include "modules/queuedesk/coding/sign_box.h"
#include "modules/queuedesk/tests/screens_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace queuedesk {
namespace {

using contracts::KeyAnswer;
using contracts::KeyPurpose;
using testing::FieldsAre;

class KeyPrompt : public Screens {
protected:
    // The user's step is queued first because askKey does not return until the prompt is closed.
    // An empty ident in the answer is what a cancelled prompt gives.
    static KeyAnswer ask(const test::ModalScript::Step& user, KeyPurpose purpose = KeyPurpose::Signing,
                         const std::string& ident = {})
    {
        test::ModalScript script;
        script.then(user);
        return askKey({"KeyRSA", "SetRSA", purpose, ident});
    }

    static void confirm(QWidget& prompt) { test::clickButton(prompt, "OK"); }
};

TEST_F(KeyPrompt, SignersTakeTurns)
{
    account::getZBR_INIT()->add("KeyRSA").add({{"IdentRSA", "no role"}, {"StatRSA", "0"}});
    EXPECT_THAT(ask(signer("Директор")), FieldsAre(kDirector, kPassword));
    // The ident in the request is the one to pass over: handing in the director makes the prompt
    // propose the accountant.
    EXPECT_EQ(ask(confirm, KeyPurpose::Signing, kDirector).ident, kAccountant);

    const auto pickSecond = [](QWidget& prompt) {
        // Remembering is not switched on in the settings here, so the box is disabled and the
        // memory is still empty at the end.
        EXPECT_FALSE(prompt.findChild<QCheckBox*>()->isEnabled());
        prompt.findChild<QComboBox*>()->setCurrentIndex(1);
        test::clickButton(prompt, "Отменить");
    };
    EXPECT_EQ(ask(pickSecond).ident, "");
    EXPECT_EQ(ask(confirm).ident, kDirector);
    EXPECT_FALSE(keyMemory().remembered);
}

TEST_F(KeyPrompt, ASignerIsChosenWithTheArrowsAndNeverByTyping)
{
    const auto strayKeys = [](QWidget& prompt) {
        auto& signers = *prompt.findChild<QComboBox*>();
        signers.setFocus();
        // In a plain combo box this letter would jump to the accountant and End would go to the
        // last entry, so either key could change the signer unnoticed. Both must leave index 0,
        // and only the arrow moves to 1.
        test::typeText("Б");
        test::pressKey(Qt::Key_End);
        EXPECT_EQ(signers.currentIndex(), 0);
        test::pressKey(Qt::Key_Down);
        confirm(prompt);
    };
    EXPECT_EQ(ask(strayKeys).ident, kAccountant);
}

TEST_F(KeyPrompt, RememberedPasswordServesOnlyItsSignerAndIsNeverShown)
{
    setSetting("AUTO_CODE", "PSW_SAVE", "1");
    ask([](QWidget& prompt) {
        test::typeText("сезам");
        prompt.findChild<QCheckBox*>()->click();
        test::saveScreenshot(prompt, "queues-key-prompt");
        confirm(prompt);
    });
    const auto untouched = [](QWidget& prompt) {
        // The field is filled with ten characters although the password typed before had five, so
        // neither its text nor its length shows. Confirming it unchanged still returns the
        // remembered password.
        EXPECT_EQ(prompt.findChild<QLineEdit*>()->text().size(), 10);
        confirm(prompt);
    };
    EXPECT_THAT(ask(untouched), FieldsAre(kDirector, kPassword));
    // Cancelling returns no signer but leaves the memory as it was.
    EXPECT_EQ(ask([](QWidget&) { test::pressKey(Qt::Key_Escape); }).ident, "");
    EXPECT_THAT(keyMemory().remembered, testing::Optional(FieldsAre(kDirector, kPassword)));

    KeyChoice preselected({"KeyRSA", "SetRSA", KeyPurpose::Signing, kAccountant}, keyMemory());
    // The proposal carries an empty password even for the remembered signer, so a window built
    // from it has nothing to reveal.
    EXPECT_THAT(preselected.proposal(), FieldsAre(kDirector, "", true));

    const auto changeSigner = [](QWidget& prompt) {
        prompt.findChild<QComboBox*>()->setCurrentIndex(1);
        prompt.findChild<QCheckBox*>()->click();
        confirm(prompt);
    };
    // The remembered password is not handed to another signer, so the answer has an empty one. The
    // box was ticked because a password was remembered; the click clears it, and confirming then
    // forgets the password.
    EXPECT_THAT(ask(changeSigner), FieldsAre(kAccountant, ""));
    EXPECT_FALSE(keyMemory().remembered);
}

TEST_F(KeyPrompt, DecodingMayRememberUnlessForbidden)
{
    const auto mayRemember = [] {
        // A new KeyChoice is built for each question so that the changed setting is taken into
        // account.
        return KeyChoice({"KeyRSA", "SetRSA", KeyPurpose::Decoding}, keyMemory()).mayRemember();
    };
    EXPECT_TRUE(mayRemember());
    setSetting("AUTO_CODE", "PSW_DECODE", "1");
    EXPECT_FALSE(mayRemember());
}

TEST_F(KeyPrompt, BankKeyAndEmptySections)
{
    EXPECT_EQ(ask(confirm, KeyPurpose::CodingToBank).ident, kBank);

    test::ModalScript script;
    script.then([](QWidget& prompt) {
        // Without any keys to choose from, the name is the only label left in the prompt, and
        // confirming it gives the same empty ident as cancelling.
        EXPECT_EQ(test::labelsOf(prompt).trimmed(), "Имя");
        confirm(prompt);
    });
    EXPECT_EQ(askKey({"NoKeys", "NoSettings", KeyPurpose::Signing, {}, false}).ident, "");
}

}  // namespace
}  // namespace queuedesk
