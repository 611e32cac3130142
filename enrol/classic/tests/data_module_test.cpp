/*
 * Runs the data module against scripted dialogs and checks what each call leaves in its tables:
 * keys in mdUser, requests in mdSert and the links that give a key its sign in an organisation. A
 * test sets the answers in `dialogs` first, because the data module reads them during the call.
 * Making a key goes through the real crypto module, whose keystroke windows are answered from
 * `script`, so those steps are queued before the call too.
 */
#include "enrol/classic/request_maker.h"
#include "enrol/classic/tests/classic_user.h"

#include "account/user.h"
#include "enrol/classic/key_folder.h"
#include "kernel/data/io/paths.h"
#include "platform/certs/certs.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"

namespace enrolclassic {
namespace {

namespace certs = platform::certs;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Flattens the links to "name sign" in the order the data module gives them, so a second signature
// reads "Иванов И.И. 2".
std::vector<std::string> linksOf(const Tdm& dm, int orgId)
{
    std::vector<std::string> links;
    for (const LinkRow& link : dm.linksOf(orgId))
        links.push_back(platform::toUtf8(link.userName) + " " + std::to_string(link.sign));
    return links;
}

class DataModule : public testing::Test, protected ClassicUser {
protected:
    /// Makes a key in a new folder under a Cyrillic password, through the real crypto module.
    void newKey(std::string_view name, DialogResult requestResult = DialogResult::Ok)
    {
        // The slash at the end matters: the test of a new key appends "DB\\CRYPT\\ckd.key"
        // straight to this folder.
        keyFolder = platform::storedPath(pki.folder().path("ключи")) + "/";
        ASSERT_TRUE(platform::createFolders(keyFolder));
        dialogs.keySource = {keyFolder, true};
        dialogs.key = NewKey{platform::winFromUtf8(name), "пароль ключа"_dos};
        // The result is captured by value because the lambda stays in `dialogs` after this
        // function has returned. The title is filled in whatever the result is, so a cancelled
        // request has data to drop.
        dialogs.request = [requestResult](contracts::NameFields& fields) {
            fields.title = "Директор"_win;
            return requestResult;
        };
        // The keystroke windows open inside newSignature(), which returns only when they are done,
        // so their steps have to be queued before it.
        typeKeystrokes(script);
        result = dm.newSignature();
    }

    std::string keyFolder;
    // A member rather than a return value, since ASSERT_TRUE in newKey() needs a void function.
    // That assertion leaves newKey() alone and the test goes on, with Cancel still here.
    DialogResult result = DialogResult::Cancel;
};

TEST_F(DataModule, MakesAKeyUnderItsPasswordWithItsRoleAndItsRequest)
{
    // The sign count is kSecondSign by default, so the role is asked for and takes the single
    // entry of `roles`.
    const int orgId = addOrganisation("ООО Ромашка").id;
    dialogs.roles = {kSecondSign};
    newKey("Иванов И.И.");

    EXPECT_EQ(result, DialogResult::Ok);
    EXPECT_EQ(dialogs.presetFolder, "a:\\") << "with no key yet, the floppy is proposed";
    ASSERT_THAT(dm.mdUser.allRows(), SizeIs(1));
    const UserRow& user = dm.mdUser.allRows().front();
    EXPECT_EQ(user.keyFolder, keyFolder);
    EXPECT_THAT(linksOf(dm, orgId), ElementsAre("Иванов И.И. 2"));

    const std::string keyFile = keyFolder + "DB\\CRYPT\\ckd.key";
    EXPECT_TRUE(certs::Keys::loadFile(keyFile, "пароль ключа"_dos));
    EXPECT_FALSE(certs::Keys::loadFile(keyFile, ("пароль ключа"_win).bytes())) << "cp866 is what signing passes";

    // Asserted, not expected: front() of an empty table would be undefined.
    ASSERT_THAT(dm.mdSert.allRows(), SizeIs(1));
    const SertRow& request = dm.mdSert.allRows().front();
    EXPECT_EQ(request.userId, user.id);
    EXPECT_EQ(core::getFilePath(request.pathReq), account::getSendPath());
    const auto read = certs::readRequest(*platform::readFile(request.pathReq));
    ASSERT_TRUE(read);
    EXPECT_EQ(platform::toUtf8(read->subject.commonName), "Иванов И.И.");
    EXPECT_EQ(platform::toUtf8(read->subject.organization), "ООО Ромашка");
    EXPECT_EQ(platform::toUtf8(read->subject.title), "Директор");
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(DataModule, DropsACancelledRequestAndKeepsTheKeysResult)
{
    addOrganisation("ООО Ромашка");
    dialogs.roles = {kFirstSign};
    newKey("Иванов И.И.", DialogResult::Exit);

    EXPECT_EQ(result, DialogResult::Exit);
    EXPECT_THAT(dm.mdUser.allRows(), SizeIs(1)) << "the key is made";
    EXPECT_THAT(dm.mdSert.allRows(), IsEmpty());
    // The folder is checked as well as the table, so a request file left without its row is
    // caught.
    EXPECT_THAT(platform::listFolder(account::getSendPath(), "*.req"), IsEmpty());
}

TEST_F(DataModule, ExistingKeysAddNoSignatureAndACancelledNameMakesNoKey)
{
    addOrganisation("ООО Ромашка");
    // With createKey false the folder is only taken over: the call ends with Ok and the current
    // key folder moves there.
    dialogs.keySource = {platform::storedPath(pki.folder().path("director")) + "/", false};
    EXPECT_EQ(dm.newSignature(), DialogResult::Ok);
    EXPECT_EQ(dm.currentKeyFolder(), dialogs.keySource.folder);

    dialogs.keySource.createKey = true;
    // An empty `key` is what makeKey() returns for a dialog that was cancelled.
    dialogs.key.reset();
    EXPECT_EQ(dm.newSignature(), DialogResult::Cancel);

    dialogs.keysResult = DialogResult::Exit;
    EXPECT_EQ(dm.newSignature(), DialogResult::Exit);
    // The tables are shared by the three calls above, so these checks at the end cover them all.
    EXPECT_THAT(dm.mdUser.allRows(), IsEmpty());
    EXPECT_THAT(dm.mdSert.allRows(), IsEmpty());
    EXPECT_THAT(dm.mdOU.allRows(), IsEmpty());
}

TEST_F(DataModule, GivesEachOrganisationASignatureOnceInTheRoleChosen)
{
    const int first = addKey("Первый");
    const int second = addKey("Второй");
    const int onlyFirst = addOrganisation("Одна подпись", kFirstSign).id;
    dialogs.addChoice = AddChoice{second};
    dm.addSignature();
    EXPECT_THAT(dialogs.roleAskedFor, IsEmpty()) << "an organisation of first signatures has nothing to ask";
    EXPECT_THAT(linksOf(dm, onlyFirst), ElementsAre("Второй 1"));

    const int both = addOrganisation("Две подписи").id;
    // One entry goes to each role dialog: the next call links "Второй" as 2, the one after it is
    // cancelled by nullopt, and the third links "Первый" as 1. The earlier organisation asked
    // nothing and so used up none.
    dialogs.roles = {kSecondSign, std::nullopt, kFirstSign};
    dm.addSignature();
    EXPECT_THAT(dialogs.roleAskedFor, ElementsAre(platform::winFromUtf8("Второй")));
    EXPECT_THAT(linksOf(dm, both), ElementsAre("Второй 2"));

    // The linked one is not offered again, and a cancelled role dialog links nothing.
    dialogs.addChoice = AddChoice{first};
    dm.addSignature();
    ASSERT_THAT(dialogs.offered, SizeIs(1));
    EXPECT_EQ(dialogs.offered.front().userId, first);
    EXPECT_THAT(linksOf(dm, both), ElementsAre("Второй 2"));

    dm.addSignature();
    EXPECT_THAT(linksOf(dm, both), ElementsAre("Второй 2", "Первый 1"));
    EXPECT_THAT(linksOf(dm, onlyFirst), ElementsAre("Второй 1"));

    // With every signature linked, adding one means a new key.
    dialogs.keysResult = DialogResult::Cancel;
    // Cleared because the last call left its list here; if it stays empty, the list dialog was not
    // opened.
    dialogs.offered.clear();
    dm.addSignature();
    EXPECT_THAT(dialogs.offered, IsEmpty());
    // The folder proposed for the new key is the one addKey() wrote into the existing rows.
    EXPECT_EQ(dialogs.presetFolder, pki.folder().path("keys/"));
}

TEST_F(DataModule, RemovesExactlyTheChosenLinkOnTheUsersWord)
{
    const int orgId = addOrganisation("ООО Ромашка", kFirstSign).id;
    for (const char* name : {"Первый", "Второй", "Третий"}) {
        dialogs.addChoice = AddChoice{addKey(name)};
        dm.addSignature();
    }
    RequestMaker maker(dm);
    // First No, then Yes, each time on row 1. If No deleted as well, the first pass would take
    // "Второй" and the second "Третий", leaving one link instead of two.
    for (const bool yes : {false, true}) {
        dialogs.answers = {yes};
        maker.mdSign.moveTo(1);
        maker.deleteSignature();
    }
    EXPECT_THAT(dialogs.asked, ElementsAre("Удаление: Удалить запись ?", "Удаление: Удалить запись ?"));
    EXPECT_THAT(linksOf(dm, orgId), ElementsAre("Первый 1", "Третий 1"));
}

TEST_F(DataModule, TurnsSecondSignaturesIntoFirstOnesOnTheUsersWord)
{
    const int orgId = addOrganisation("ООО Ромашка").id;
    dialogs.roles = {kSecondSign};
    dialogs.addChoice = AddChoice{addKey("Второй")};
    dm.addSignature();

    const auto editTo = [this](int countSign) {
        dialogs.organisation = [countSign](OrgRow& row) {
            row.countSign = countSign;
            return true;
        };
        EXPECT_TRUE(dm.editOrganisation(false));
    };
    // No answer is set, so the question gets No: the links keep sign 2, but the organisation's
    // count still goes down, which is why the same edit below asks nothing.
    editTo(kFirstSign);
    EXPECT_THAT(dialogs.asked, ElementsAre(testing::StartsWith("Внимание !: Организация имеет вторые подписи, а ей "
                                                               "устанавливается признак наличия одной подписи !/n")));
    EXPECT_THAT(linksOf(dm, orgId), ElementsAre("Второй 2"));

    editTo(kFirstSign);
    EXPECT_THAT(dialogs.asked, SizeIs(1)) << "asked only when the count goes down";
    // Raises the count again so that the next edit lowers it and asks once more, this time with
    // Yes.
    editTo(kSecondSign);
    dialogs.answers = {true};
    editTo(kFirstSign);
    EXPECT_THAT(dialogs.asked, SizeIs(2));
    EXPECT_THAT(linksOf(dm, orgId), ElementsAre("Второй 1"));

    // A cancelled edit changes nothing.
    dialogs.organisation = [](OrgRow& row) {
        // The row is changed before the refusal, so the checks below fail if the dialog's changes
        // reach the table anyway.
        row.name = "Другое"_win;
        return false;
    };
    EXPECT_FALSE(dm.editOrganisation(false));
    EXPECT_EQ(platform::toUtf8(dm.mdOrg.current()->name), "ООО Ромашка");
    EXPECT_EQ(dm.mdOrg.current()->countSign, kFirstSign);
}

// A relative name is joined to the installation's folder and given a slash at its end.
TEST_F(DataModule, TakesATypedRelativeKeyFolderInTheInstallation)
{
    // The crypto module would take it in whatever folder is current.
    EXPECT_EQ(keyFolderOf("ключи"), platform::storedPath(folder.path("ключи")) + "/");
}

}  // namespace
}  // namespace enrolclassic
