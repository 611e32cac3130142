/*
 * Runs the wizard's key page against the real certificate module, with scripted answers to its
 * dialogs. A test shows the page in one of the wizard's modes, queues the steps for the dialogs
 * and then creates, chooses or removes a key. The results are read in three places: the rows of
 * the data module, the working copy of the key records, and the carrier folder with the request
 * file. The settings themselves are a fourth place, which keeps its old records until the working
 * copy is stored.
 */
#include "enrol/wizard/signature_keys.h"

#include "account/user.h"
#include "contracts/certificate_module.h"
#include "enrol/wizard/data_module.h"
#include "enrol/wizard/tests/key_dialogs.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/authority.h"
#include "platform/certs/cms.h"
#include "platform/certs/keys.h"
#include "platform/certs/request.h"
#include "platform/certs/tests/support/pki.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/ui/text.h"
#include "tests/support/qt/windows.h"
#include "tests/support/user/user_folder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

#include <filesystem>

#include <gmock/gmock.h>

namespace enrolwizard {
namespace {

using test::clickButton;
using testing::ElementsAre;
using testing::IsEmpty;

/// The signature keys of an organisation, made and chosen through the real certificate module and dialogs.
class SignatureKeysTest : public testing::Test, protected test::UserFolder {
protected:
    // The callbacks are set before a test shows the page, because the page reports through them
    // whether the wizard may go forward.
    SignatureKeysTest()
    {
        Organisation& organisation = module.editOrganisation();
        organisation.name = "ООО \"Ромашка\""_win;
        module.mdOrg.post();
        keys.enableForward = [this](bool enable) { forward = enable; };
        keys.setStatus = [this](const WinText& text) { status = platform::toUtf8(text); };
    }

    /// Takes the proposed folders, and notes them.
    test::ModalScript::Step folders()
    {
        // Each key adds two entries, the folder of the key and then that of its certificate, so
        // three keys leave six.
        return foldersStep([this](QWidget& dialog) {
            proposed.push_back(dialog.findChild<QLineEdit*>("dirEdit")->text().toStdString());
            proposed.push_back(dialog.findChild<QLineEdit*>("dirCert")->text().toStdString());
        });
    }

    /// The password form, after a look at it.
    static test::ModalScript::Step passwordOf(
        const QString& password, const std::function<void(QWidget&)>& look = [](QWidget&) {})
    {
        // Captures by value, because the step runs later, when the arguments and the default look
        // are gone.
        return [=](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Введите пароль");
            look(dialog);
            dialog.findChild<QLineEdit*>("Edit3")->setText("Ромашка");
            dialog.findChild<QLineEdit*>("edNewPsw")->setText(password);
            clickButton(dialog, "Ввод");
        };
    }

    static test::ModalScript::Step cancelRequest()
    {
        return [](QWidget& dialog) { clickButton(dialog, "Отменить"); };
    }

    // Answers three dialogs in the order they open: owner, folders, passport data. With confirm
    // false the last one is cancelled, at a point where the owner and the folders are already
    // accepted. The steps are queued first, since createKey returns after the last dialog has
    // closed.
    void create(const QString& surname, const QString& firstName, const QString& patronymic, bool confirm = true)
    {
        script.then(ownerStep(surname, firstName, patronymic))
            .then(folders())
            .then(confirm ? passportStep("45 01 123456") : cancelRequest());
        keys.createKey();
    }

    [[nodiscard]] test::Texts itemNames() const
    {
        test::Texts names;
        for (const KeyListItem& item : keys.items())
            names.push_back(platform::toUtf8(item.name));
        return names;
    }

    // Reads the working copy of the key records, which can differ from the settings until
    // storeWorkingKeys is called.
    [[nodiscard]] test::Texts workingNames()
    {
        test::Texts names;
        for (const core::SimpleRecord& record : module.workingKeys("KeyMP"))
            names.push_back(platform::toUtf8(record.asString("IdentRSA")));
        return names;
    }

    // Compares in DOS text, the encoding of the records. A missing name throws, which fails the
    // test at once, as there is no record to refer to. The reference points into the working copy,
    // so look the record up again after a step that may change it.
    [[nodiscard]] const core::SimpleRecord& workingRecord(std::string_view utf8Name)
    {
        for (const core::SimpleRecord& record : module.workingKeys("KeyMP"))
            if (record.asString("IdentRSA") == platform::dosFromUtf8(utf8Name))
                return record;
        throw std::runtime_error("no such key");
    }

    /// A signature of the settings with its carrier and certificate.
    void addConfiguredKey(const test::Party& party, std::string_view name, std::string_view role)
    {
        // Writes to the settings and not to the working copy, so the tests call it before they
        // show the page. The date is one that no calendar has, which lets a test see that it is
        // treated as no date.
        account::getZBR_INIT()->add("KeyMP").add({{"IdentRSA", platform::dosFromUtf8(name)},
                                                  {"StatRSA", std::string(role)},
                                                  {"KeyPath", party.carrier},
                                                  {"CertPath", party.carrier},
                                                  {"CertFile", "cert.pem"},
                                                  {"PDate", "31.02.2020"}});
    }

    Tdm module;
    // Built from the module, which therefore has to be declared before it.
    SignatureKeys keys{module};
    test::ModalScript script;
    bool forward = false;
    std::string status;
    test::Texts proposed;
};

// Follows one key the whole way: made in the dialogs, requested, certified by a test authority
// standing in for the bank, and used to sign. The Cyrillic password matters because it has to give
// the same key in each encoding it passes through.
TEST_F(SignatureKeysTest, MakeAKeyWithACyrillicPasswordWhoseRequestSigns)
{
    keys.show(WizardMode::NewOrganisation);
    EXPECT_FALSE(forward);
    // The choice counts from 0 while the role's type counts from 1, so choice 1 is stored as type
    // 2.
    keys.setRole(1);
    create("Иванов", "Иван", "Петрович");

    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_TRUE(forward);
    EXPECT_THAT(itemNames(), ElementsAre("Иванов Иван Петрович"));
    ASSERT_EQ(module.mdSO.size(), 1);
    EXPECT_EQ(module.mdSO.at(0).type, 2);
    // A key made here leaves the flag off; a key taken from the settings turns it on.
    EXPECT_FALSE(module.mdSO.at(0).add);
    ASSERT_EQ(module.mdSign.size(), 1);
    EXPECT_EQ(module.mdSign.at(0).blockWord, "Ромашка"_win);

    const core::SimpleRecord& record = workingRecord("Иванов Иван Петрович");
    // The folder name is the surname with the two initials. The certificate's folder has a number
    // from the start, here 0, while the key's first folder has none.
    EXPECT_EQ(record.asString("KeyPath"), "mespro\\ИвановИП\\"_dos);
    EXPECT_EQ(record.asString("CertPath"), "mespro\\ИвановИП0\\cert\\"_dos);
    EXPECT_EQ(record.asString("StatRSA"), "0");
    EXPECT_EQ(record.asString("PNum"), "45 01 123456");
    EXPECT_EQ(record.asString("PVidan"), "ОВД Химки"_dos);
    EXPECT_EQ(record.asString("PDate"), "01.02.2003");

    // The request lies in the send folder, and what the bank certifies for it signs with the password as typed.
    ASSERT_EQ(module.mdSert.size(), 1);
    const CertificateRequest& made = module.mdSert.at(0);
    EXPECT_EQ(made.signId, module.mdSign.at(0).id);
    EXPECT_EQ(made.org, "ООО \"Ромашка\""_win);
    EXPECT_EQ(made.mNumber, "45 01 123456"_win);
    ASSERT_THAT(made.pathReq.bytes(), testing::StartsWith(account::getSendPath()));
    // The row holds the path as Windows text, and the file functions take it as DOS text.
    const auto requestBytes = platform::readFile(WIN2DOS(made.pathReq));
    ASSERT_TRUE(requestBytes);

    test::Pki pki;
    const auto certificate =
        platform::certs::issueCertificate(*requestBytes, pki.authority().keys(), pki.authority().certificate());
    ASSERT_TRUE(certificate);
    EXPECT_EQ(certificate->record().subject.commonName, "Иванов Иван Петрович"_win);
    // The carrier is opened with the password in DOS text here and checked with it in Windows text
    // below. Both have to reach the key that was made from what the user typed.
    const std::string carrier = platform::dosFromUtf8(folder.path("mespro/ИвановИП/"));
    const auto keysOfCarrier = platform::certs::Keys::load(carrier, "пароль1"_dos);
    ASSERT_TRUE(keysOfCarrier);
    EXPECT_TRUE(platform::certs::sign("платёжка", *keysOfCarrier, *certificate));
    const std::string certificateFile = folder.write("issued.pem", certificate->pem());
    auto* checkKey = core::getFunction(contracts::kCertificateModule, contracts::kCheckPseKey);
    ASSERT_TRUE(checkKey);
    EXPECT_EQ(checkKey(certificateFile, carrier, "пароль1"_win), 0);
}

// Both men called Иванов have the initials ИП, so they compete for one folder name: the second
// gets ИвановИП1 for the key, and the certificate's number goes from 0 to 1. The third owner has a
// surname alone, so the folder has no initials.
TEST_F(SignatureKeysTest, ProposeTheNextFolderAndRefuseANameTwice)
{
    keys.show(WizardMode::NewOrganisation);
    create("Иванов", "Иван", "Петрович");
    create("Иванов", "Игорь", "Павлович");
    create("Ивановa", "", "");
    EXPECT_THAT(proposed, ElementsAre(folder.path("mespro/ИвановИП"), folder.path("mespro/ИвановИП0/cert/"),
                                      folder.path("mespro/ИвановИП1"), folder.path("mespro/ИвановИП1/cert/"),
                                      folder.path("mespro/Ивановa"), folder.path("mespro/Ивановa0/cert/")));
    EXPECT_THAT(itemNames(), ElementsAre("Иванов Иван Петрович", "Иванов Игорь Павлович", "Ивановa"));

    // One step is enough, because the repeated name is refused before the folders are asked for.
    script.then(ownerStep("Иванов", "Иван", "Петрович"));
    keys.createKey();
    EXPECT_THAT(boxes.errors, ElementsAre("Дублирование имени ключа"));
    EXPECT_EQ(module.mdSO.size(), 3);
}

TEST_F(SignatureKeysTest, TellWhenNoFolderIsFreeForTheKey)
{
    // Every folder that the wizard would try holds a carrier with a key already.
    const std::string first = folder.path("mespro/ПетровПП");
    auto* makeKey = core::getFunction(contracts::kCertificateModule, contracts::kMakeCarrierKey);
    ASSERT_TRUE(makeKey);
    // Makes one real key and copies its folder, which is much quicker than making a key for each
    // name.
    ASSERT_EQ(makeKey(true, platform::storedPath(first) + "/", "пароль1"_win).code, 0);
    // The bare name and the numbers 1 to 999 make a thousand occupied folders. Copying without
    // options takes the files that lie directly in the folder, not those of its subfolders.
    for (int number = 1; number < 1000; ++number)
        std::filesystem::copy(first, first + std::to_string(number));
    keys.show(WizardMode::NewOrganisation);
    // The same dialog is used to check that both password fields are masked with an asterisk; the
    // character is asked of the style, as that is where Qt takes it from.
    script.then(ownerStep("Петров", "Пётр", "Петрович", [](QWidget& dialog) {
        for (const char* name : {"edNewPsw", "edRepPsw"}) {
            auto* password = dialog.findChild<QLineEdit*>(name);
            EXPECT_EQ(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password), '*')
                << name;
        }
    }));
    keys.createKey();

    // The search fails after the owner is entered and before the folders dialog, so nothing is
    // added to the list or the roles.
    EXPECT_THAT(boxes.errors, ElementsAre("Не найден свободный каталог для нового ключа"));
    EXPECT_THAT(itemNames(), IsEmpty());
    EXPECT_TRUE(module.mdSO.empty());
}

// Hiding and showing the page must not rebuild the working copy from the settings, which do not
// know the new key yet. If it did, the record would be lost before it is stored.
TEST_F(SignatureKeysTest, KeepTheNewKeysRecordWhenTheUserGoesBackAndForth)
{
    keys.show(WizardMode::NewOrganisation);
    create("Иванов", "Иван", "Петрович");
    keys.hide();
    keys.show(WizardMode::NewOrganisation);

    EXPECT_TRUE(forward);
    EXPECT_THAT(itemNames(), ElementsAre("Иванов Иван Петрович"));
    // Up to this call the new key is in the working copy alone; now it becomes the one record of
    // the settings.
    ASSERT_TRUE(module.storeWorkingKeys());
    const core::SimpleSection& stored = account::getZBR_INIT()->section("KeyMP");
    ASSERT_EQ(stored.getCount(), 1);
    EXPECT_EQ(stored.at(0)->asString("IdentRSA"), "Иванов Иван Петрович"_dos);
    EXPECT_EQ(stored.at(0)->asString("StatRSA"), "0");
}

TEST_F(SignatureKeysTest, ForgetACancelledKeyAndDeleteKeysByName)
{
    test::Pki pki;
    addConfiguredKey(pki.enrol("director", "Директор"), "Директор", "8");
    keys.show(WizardMode::NewOrganisation);
    // Cancelling at the passport data has to undo what the earlier dialogs added: the list item,
    // the working record, and the rows for role, signature and request.
    create("Отменов", "Павел", "Ильич", false);
    EXPECT_THAT(itemNames(), ElementsAre("Директор"));
    EXPECT_THAT(workingNames(), ElementsAre("Директор"));
    EXPECT_TRUE(module.mdSO.empty());
    EXPECT_TRUE(module.mdSign.empty());
    EXPECT_TRUE(module.mdSert.empty());
    EXPECT_FALSE(forward);

    create("Петров", "Петр", "Петрович");
    create("Сидоров", "Сидор", "Сидорович");
    // Row 0 of the roles is Петров, while item 0 of the list is Директор, who has no role row.
    // Петров has to go, so the key is found by the name in the current role row and not by its
    // position in the list.
    module.mdSO.moveTo(0);
    keys.removeKey();
    EXPECT_THAT(itemNames(), ElementsAre("Директор", "Сидоров Сидор Сидорович"));
    EXPECT_THAT(workingNames(), ElementsAre("Директор", "Сидоров Сидор Сидорович"));
    ASSERT_EQ(module.mdSign.size(), 1);
    EXPECT_EQ(module.mdSign.at(0).name, "Сидоров Сидор Сидорович"_win);
    ASSERT_EQ(module.mdSert.size(), 1);
    // The remaining request still belongs to the remaining signature, so the rows of the removed
    // key were the ones taken out.
    EXPECT_EQ(module.mdSert.at(0).signId, module.mdSign.at(0).id);
    EXPECT_TRUE(forward);
    // The settings still hold just the configured key, as the changes were not stored.
    EXPECT_EQ(account::getZBR_INIT()->section("KeyMP").getCount(), 1);
}

TEST_F(SignatureKeysTest, AskForTheRequestOfAKeyOfTheSettings)
{
    test::Pki pki;
    const test::Party director = pki.enrol("director", "Иванов Иван Петрович");
    addConfiguredKey(director, "Иванов Иван Петрович", "8");
    keys.show(WizardMode::CertificateRequest);
    // Nothing can be chosen until a key is selected.
    EXPECT_FALSE(keys.mayChoose());
    keys.select(0);
    ASSERT_TRUE(keys.mayChoose());

    const QString password = ui::toQString(std::string_view(director.password));
    // For an existing key the form takes the names from the record and locks them. The second
    // password field is hidden, since the password is checked against the key and not set.
    script.then(passwordOf(password, [](QWidget& dialog) {
        auto* surname = dialog.findChild<QLineEdit*>("edName");
        EXPECT_EQ(surname->text(), "Иванов");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("Edit2")->text(), "Петрович");
        EXPECT_FALSE(surname->isEnabled());
        EXPECT_FALSE(dialog.findChild<QLineEdit*>("edRepPsw")->isVisible());
        test::saveScreenshot(dialog, "enrolwizard-key-password");
    }));
    script.then([](QWidget& dialog) {
        EXPECT_FALSE(dialog.findChild<QLineEdit*>("edTitle")->isEnabled());
        EXPECT_EQ(dialog.findChild<QLineEdit*>("edCommonName")->text(), "Иванов Иван Петрович");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("edDataVid")->text(), "..");  // the stored date is none
        dialog.findChild<QLineEdit*>("edNumber")->setText("45 02 654321");
        clickButton(dialog, "Сохранить");
    });
    keys.chooseKey();

    EXPECT_THAT(boxes.errors, IsEmpty());
    ASSERT_EQ(module.mdSO.size(), 1);
    // The key comes from the settings and is not new, so the flag is on.
    EXPECT_TRUE(module.mdSO.at(0).add);
    EXPECT_EQ(module.mdSO.at(0).type, 1);
    EXPECT_TRUE(forward);
    // The selected key now has its role and request, so it cannot be chosen a second time.
    EXPECT_FALSE(keys.mayChoose());
    ASSERT_EQ(module.mdSert.size(), 1);
    EXPECT_TRUE(platform::exists(WIN2DOS(module.mdSert.at(0).pathReq)));
    const core::SimpleRecord& record = workingRecord("Иванов Иван Петрович");
    EXPECT_EQ(record.asString("PNum"), "45 02 654321");
    // The impossible date of the settings is replaced by an empty one and is not written back.
    EXPECT_EQ(record.asString("PDate"), "");
    // A request for the present key makes no new key, so the record gets no name of one.
    EXPECT_FALSE(record.has("NewKey"));

    // A wrong password is told once, and nothing is added.
    module.mdSO.moveTo(0);
    keys.removeKey();
    EXPECT_THAT(workingNames(), ElementsAre("Иванов Иван Петрович"));  // it stays in the settings
    // Removing the role makes the key free to be chosen again, which the second attempt needs.
    keys.select(0);
    script.then(passwordOf("не тот пароль"));
    keys.chooseKey();
    EXPECT_THAT(boxes.messages, ElementsAre("Пароль не верен !"));
    EXPECT_TRUE(module.mdSO.empty());
}

TEST_F(SignatureKeysTest, AskForTheRequestOfTheRecordsOwnKeyOnACarrierWithANewerOne)
{
    // The newer key is what a scheduled change leaves on the carrier beside the record's own.
    test::Pki pki;
    const test::Party director = pki.enrol("director", "Иванов Иван Петрович");
    const auto before = platform::certs::listKeys(director.carrier);
    // With one key on the carrier, the front entry is certain to be the one the certificate was
    // issued for.
    ASSERT_TRUE(before);
    ASSERT_EQ(before->size(), 1U);
    auto* makeKey = core::getFunction(contracts::kCertificateModule, contracts::kMakeCarrierKey);
    ASSERT_TRUE(makeKey);
    // The first argument is false here and true where a test makes the first key of an empty
    // folder. The older key has to survive this call, as the request is made from it below.
    ASSERT_EQ(makeKey(false, director.carrier, DOS2WIN(director.password)).code, 0);
    addConfiguredKey(director, "Иванов Иван Петрович", "8");
    // Names the older key's file in the record, without its folder. This has to be in the settings
    // before the page is shown and reads them.
    account::getZBR_INIT()->get("KeyMP")->get(0)->add("KeyFile", core::getFileName(before->front().file));
    keys.show(WizardMode::CertificateRequest);
    keys.select(0);

    script.then(passwordOf(ui::toQString(std::string_view(director.password)))).then(passportStep("45 01 123456"));
    keys.chooseKey();

    EXPECT_THAT(boxes.errors, IsEmpty());
    ASSERT_EQ(module.mdSert.size(), 1);
    const auto request = platform::readFile(WIN2DOS(module.mdSert.at(0).pathReq));
    ASSERT_TRUE(request);
    const auto record = platform::certs::readRequest(*request);
    ASSERT_TRUE(record);
    // The comparison with the certificate tells the two keys apart: the newer one has a different
    // public key.
    EXPECT_EQ(record->publicKey, director.certificate().record().publicKey);
}

TEST_F(SignatureKeysTest, ChangeAKeyOnItsCarrierOnSchedule)
{
    test::Pki pki;
    const test::Party director = pki.enrol("director", "Иванов Иван Петрович");
    // The list is filtered by role in this mode: the record with role 0 is left out, and the one
    // with role 8 remains.
    addConfiguredKey(director, "Без роли", "0");
    addConfiguredKey(director, "Иванов Иван Петрович", "8");
    // The role chosen here would be stored as type 3. In this mode the choice is disabled and the
    // role follows the record, so the row gets type 1.
    keys.setRole(2);
    keys.show(WizardMode::ScheduledKeyChange);
    EXPECT_THAT(itemNames(), ElementsAre("Иванов Иван Петрович"));
    EXPECT_FALSE(keys.roleChoiceEnabled());
    keys.select(0);

    script.then(passwordOf(ui::toQString(std::string_view(director.password)))).then(passportStep("45 01 123456"));
    keys.chooseKey();

    EXPECT_THAT(boxes.errors, IsEmpty());
    ASSERT_EQ(module.mdSO.size(), 1);
    EXPECT_EQ(module.mdSO.at(0).type, 1);
    const auto carrierKeys = platform::certs::listKeys(director.carrier);
    ASSERT_TRUE(carrierKeys);
    // The old key stays on the carrier beside the new one, so it can still be used until the
    // change takes effect.
    ASSERT_EQ(carrierKeys->size(), 2U);
    // The record remembers the new key by its name, which is the last in the carrier's list.
    EXPECT_EQ(workingRecord("Иванов Иван Петрович").asString("NewKey"), carrierKeys->back().name);
    ASSERT_EQ(module.mdSert.size(), 1);
    const auto planned = platform::readFile(WIN2DOS(module.mdSert.at(0).pathReq));
    ASSERT_TRUE(planned);
    EXPECT_TRUE(platform::certs::readRequest(*planned));
}

}  // namespace
}  // namespace enrolwizard
