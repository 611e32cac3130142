/*
 * Exercises the module's entries for carriers and keys: counted opening of the key library, making
 * and replacing carriers, checking and changing passwords, and matching a certificate to its key.
 * The entries report an int code, 0 for success, and show their errors in boxes that the fixture
 * records. Many tests then look at the carrier through platform::certs as well, so an entry is not
 * judged by its own answer alone. The question about replacing a carrier is modal, so the step
 * that answers it is queued before the call.
 */
#include "account/user.h"
#include "crypto/alpha/tests/module_test.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/carrier.h"
#include "platform/certs/keys.h"
#include "platform/certs/request.h"
#include "platform/os/file_system.h"
#include "tests/support/qt/windows.h"

#include <QWidget>

namespace sealalpha {
namespace {

using contracts::CertCode;
using testing::ElementsAre;
using testing::IsEmpty;

// The entries give plain ints, while CertCode is an enumeration; this makes the two comparable.
constexpr int code(CertCode value)
{
    return static_cast<int>(value);
}

class Keys : public ModuleTest {
protected:
    /// Names of the keys that the carrier holds.
    static test::Texts keysOn(const std::string& path)
    {
        test::Texts names;
        // The result is kept in a variable because value() refers into it: looping over the value
        // of a temporary could leave the loop with a destroyed object.
        const auto keys = platform::certs::listKeys(path);
        for (const auto& key : keys.value())
            names.push_back(key.name);
        return names;
    }

    const WinText password = "сезам"_win;
};

TEST_F(Keys, CountOpensAndTellAReleaseWithoutOne)
{
    // Two opens, even of different carriers, need two releases. The third release has nothing left
    // to close and is refused with NotOpened.
    EXPECT_EQ(entry(contracts::kInitKeyLibrary)(carrier("first")), 0);
    EXPECT_EQ(entry(contracts::kInitKeyLibrary)(carrier("second")), 0);
    EXPECT_EQ(entry(contracts::kFreeKeyLibrary)(), 0);
    EXPECT_EQ(entry(contracts::kFreeKeyLibrary)(), 0);
    EXPECT_THAT(boxes.errors, IsEmpty());

    EXPECT_EQ(entry(contracts::kFreeKeyLibrary)(), code(CertCode::NotOpened));
    EXPECT_THAT(boxes.errors, ElementsAre("Вызов освобождения библиотеки без предварительной инициализации"));
    // The refused release must not push the count below zero: one open and one release work again
    // as a pair. An empty path is accepted here too.
    EXPECT_EQ(entry(contracts::kInitKeyLibrary)({}), 0);
    EXPECT_EQ(entry(contracts::kFreeKeyLibrary)(), 0);
}

TEST_F(Keys, AreMadeOnACarrierThatIsReplacedOnlyOnTheUsersWord)
{
    const std::string path = carrier("floppy");
    EXPECT_EQ(entry(contracts::kCheckKeyLibrary)(path), code(CertCode::NoCarrier));
    // true asks for a new carrier. The path has none yet, so no question comes up.
    const auto first = entry(contracts::kMakeCarrierKey)(true, path, password);
    ASSERT_EQ(first.code, 0);
    EXPECT_THAT(keysOn(path), ElementsAre(first.text));
    EXPECT_EQ(entry(contracts::kCheckKeyLibrary)(path), 0);

    // Without the carrier made anew, a second key joins the first: a planned key change.
    const auto second = entry(contracts::kMakeCarrierKey)(false, path, password);
    ASSERT_EQ(second.code, 0);
    EXPECT_THAT(keysOn(path), ElementsAre(first.text, second.text));

    // The question names the signature whose keys would go, and Enter keeps them.
    account::getZBR_INIT()->add("KeyMP").add({{"IdentRSA", "Директор"_dos}, {"KeyPath", path}});
    // Two keys are now on the carrier and a KeyMP record points to its path. That record is where
    // the question gets the signature's name from.
    test::ModalScript script;
    script.then([&](QWidget& box) {
        const QString labels = test::labelsOf(box);
        EXPECT_TRUE(labels.contains(QString::fromStdString("По указанному пути '" + platform::toUtf8(path) +
                                                           "' уже имееются файлы ключевого носителя, удалить их")))
            << labels;
        EXPECT_TRUE(labels.contains("Ключ подписи Директор")) << labels;
        test::saveScreenshot(box, "ReplaceCarrier");
        // Return presses the default button, which must be the refusal. The entry then gives
        // CarrierExists and both keys stay.
        test::pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(entry(contracts::kMakeCarrierKey)(true, path, password).code, code(CertCode::CarrierExists));
    EXPECT_THAT(keysOn(path), ElementsAre(first.text, second.text));

    script.answer("удалить их", "Да");
    // After consent the carrier is made anew, so the two earlier keys are gone and only the fresh
    // one is listed.
    const auto fresh = entry(contracts::kMakeCarrierKey)(true, path, password);
    ASSERT_EQ(fresh.code, 0);
    EXPECT_THAT(keysOn(path), ElementsAre(fresh.text));
}

// "a:", the default carrier, is a folder of the installation: a key made there is no other installation's, and a key
// that an earlier version left on the floppy that every installation shared still signs.
TEST_F(Keys, OnTheDefaultFloppyBelongToTheirInstallation)
{
    // Stands for the place outside this installation's folder where the shared floppy lies.
    const test::TempFolder program;
    const SharedFloppy floppy(program.path("FLOPPY"));
    ASSERT_EQ(platform::certs::createCarrier(program.path("FLOPPY"), false), platform::certs::Code::Ok);
    // The key is made directly through the certificate layer, so it lies in the shared folder
    // without the entry choosing a place for it.
    const auto shared = platform::certs::generateKey(program.path("FLOPPY"), {.name = "K-other"});
    ASSERT_TRUE(shared);

    EXPECT_THAT(keysOn("a:"), ElementsAre("K-other")) << "found where an earlier version left it";
    // The key that "a:" finds is named before a new carrier takes its place there, and Enter keeps things as they are.
    test::ModalScript script;
    script.then([](QWidget& box) {
        EXPECT_TRUE(test::labelsOf(box).contains("Ключ K-other")) << test::labelsOf(box);
        test::saveScreenshot(box, "ReplaceFloppyCarrier");
        test::pressKey(Qt::Key_Return);
    });
    // An empty path means the default carrier "a:". It finds the shared key, so the question comes
    // up although the installation has no carrier of its own yet.
    EXPECT_EQ(entry(contracts::kMakeCarrierKey)(true, "", password).code, code(CertCode::CarrierExists));
    // Declining must leave nothing half made in the installation's folder.
    EXPECT_FALSE(folder.exists("FLOPPY/carrier.dat"));
    // Agreed to, the new carrier goes into the installation's own folder, and the shared one is not touched.
    script.answer("удалить их", "Да");
    const auto made = entry(contracts::kMakeCarrierKey)(true, "", password);
    EXPECT_EQ(made.code, 0);
    EXPECT_TRUE(folder.exists("FLOPPY/carrier.dat"));
    // "a:" now leads to the installation's own carrier, which takes precedence over the shared
    // one. Before the new carrier was made, the same path listed K-other.
    EXPECT_THAT(keysOn("a:"), ElementsAre(made.text));
    EXPECT_THAT(keysOn(program.path("FLOPPY")), ElementsAre("K-other")) << "the other installation keeps its key";
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Keys, RefuseAnAlgorithmThatTheInstallationNamesWrongly)
{
    // The algorithm is read from the installation's settings when a key is made. The entry passes
    // on the certificate layer's own number, not a CertCode, and the same number stands in the
    // error text.
    writeText(kData + "mespro.ini", "[MESPRO]\nNAME = ГОСТ\n");
    EXPECT_EQ(entry(contracts::kMakeCarrierKey)(true, carrier("keys"), password).code,
              platform::certs::number(platform::certs::Code::UnknownAlgorithm));
    EXPECT_THAT(boxes.errors,
                ElementsAre("Ошибка библиотеки MessagePro [201] при операции Установка алгоритма ключевания"));
}

TEST_F(Keys, ChangeTheirCyrillicPasswordAllAtOnce)
{
    const std::string path = carrier("keys");
    ASSERT_EQ(entry(contracts::kMakeCarrierKey)(true, path, password).code, 0);
    // A second key under the same password, so that the change has more than one key to cover.
    ASSERT_EQ(entry(contracts::kMakeCarrierKey)(false, path, password).code, 0);
    EXPECT_EQ(entry(contracts::kCheckKeyPassword)(path, password), 0);

    // The new password comes first and the old one second. With a wrong old password the change is
    // refused, and the check below shows that the former password still opens the carrier.
    EXPECT_EQ(entry(contracts::kChangeKeyPassword)(path, "ключ"_win, "не тот"_win), code(CertCode::WrongOldPassword));
    EXPECT_THAT(boxes.errors, ElementsAre("Неправильный пароль"));
    EXPECT_EQ(entry(contracts::kCheckKeyPassword)(path, password), 0);

    EXPECT_EQ(entry(contracts::kChangeKeyPassword)(path, "ключ"_win, password), 0);
    EXPECT_EQ(entry(contracts::kCheckKeyPassword)(path, "ключ"_win), 0);

    // The layer takes cp866, whichever dialog the password came from.
    EXPECT_EQ(platform::certs::Keys::load(path, "ключ"_dos).value().infos().size(), 2U);
}

// A carrier whose keys were made under the two forms of one Cyrillic password: each key takes the form that opens it.
TEST_F(Keys, ChangeAPasswordThatEachKeyTookInItsOwnForm)
{
    const std::string path = carrier("keys");
    ASSERT_EQ(platform::certs::createCarrier(path, false), platform::certs::Code::Ok);
    // The same word in two encodings gives two different byte strings, so one load with a single
    // form could not open both keys.
    ASSERT_TRUE(platform::certs::generateKey(path, {"ECR3410", "сезам"_dos, "dos"}));
    ASSERT_TRUE(platform::certs::generateKey(path, {"ECR3410", password.bytes(), "windows"}));

    // The user types the old password once, and it has to be tried in both forms for each key.
    // Afterwards both keys open under the cp866 form of the new one, so the change also brings
    // them to a common form.
    EXPECT_EQ(entry(contracts::kChangeKeyPassword)(path, "ключ"_win, password), 0);
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_EQ(platform::certs::Keys::load(path, "ключ"_dos).value().infos().size(), 2U);
}

TEST_F(Keys, TellAWrongPasswordOnceAndAChangeWithoutKeys)
{
    const std::string path = carrier("keys");
    ASSERT_EQ(entry(contracts::kMakeCarrierKey)(true, path, password).code, 0);
    ASSERT_EQ(entry(contracts::kMakeCarrierKey)(false, path, password).code, 0);
    // Two keys are on the carrier, yet the wrong password is told once and not once for each key.
    EXPECT_EQ(entry(contracts::kCheckKeyPassword)(path, "не тот"_win), code(CertCode::WrongPassword));
    EXPECT_THAT(boxes.messages, ElementsAre("Пароль не верен !"));

    // The folder exists but holds no carrier. The test asks for some code other than 0 and for the
    // error text, without fixing which code it is.
    ASSERT_TRUE(platform::createFolders(carrier("empty")));
    EXPECT_NE(entry(contracts::kChangeKeyPassword)(carrier("empty"), "ключ"_win, password), 0);
    EXPECT_THAT(boxes.errors, ElementsAre("Секретные ключи не обнаружены !"));
}

TEST_F(Keys, BelongOnlyToTheirOwnCertificates)
{
    const std::string mine = carrier("mine");
    const std::string other = carrier("other");
    ASSERT_EQ(entry(contracts::kMakeCarrierKey)(true, mine, password).code, 0);
    // Both carriers have the same password, so the refusal below can come only from the key that
    // does not belong to the certificate, not from a failure to open the carrier.
    ASSERT_EQ(entry(contracts::kMakeCarrierKey)(true, other, password).code, 0);
    const std::string certificate = issueFor(mine, password, "Иванов");

    EXPECT_EQ(entry(contracts::kCheckPseKey)(certificate, mine, password), 0);
    EXPECT_EQ(entry(contracts::kCheckPseKey)(certificate, other, password), code(CertCode::ForeignCertificate));
}

}  // namespace
}  // namespace sealalpha
