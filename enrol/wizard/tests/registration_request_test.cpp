/*
 * Checks the registration message and the letter that carries it, from the filled tables of a
 * module to the files and the queue. Sending builds the XML, packs it with the request files into
 * a letter in the send folder, stores the working keys in the settings and adds a row to the
 * queue. The failure tests break one of these stages at a time and check the message shown, the
 * queue and what is left in the folder.
 */
#include "enrol/wizard/registration_request.h"

#include "account/user.h"
#include "enrol/wizard/tests/request_fixture.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "tests/support/folders.h"
#include "tests/support/full_disk.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <filesystem>

#include <gmock/gmock.h>

namespace enrolwizard {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class RegistrationRequest : public testing::Test, protected test::FilledRequest {
protected:
    /// The one letter of the send folder, which the queue holds.
    [[nodiscard]] std::string queuedLetter() const
    {
        // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT. The
        // check for an empty list below then keeps sources[0] from being read when the queue has
        // no row.
        const ::test::Texts sources = columnOf("SOURCE");
        EXPECT_EQ(sources.size(), 1u);
        return sources.empty() ? std::string() : platform::readFile(account::getSendPath() + sources[0]).value_or("");
    }

    [[nodiscard]] static std::vector<std::string> sendFolder()
    {
        std::vector<std::string> names;
        for (const auto& file : platform::listFolder(account::getSendPath()))
            names.push_back(file.name);
        return names;
    }
};

/// The text of the first element of that name, as a reader of the bank's would see it.
QString elementText(const std::string& xml, const QString& name)
{
    // Decoded before parsing, so the reader works on characters and a wrong code page would show
    // in the text.
    QStringDecoder cp1251("windows-1251");
    QXmlStreamReader reader(QString(cp1251(QByteArray::fromStdString(xml))));
    // readNextStartElement() also returns false at a closing tag, so atEnd() decides whether to go
    // on to the next sibling. The body is therefore entered on closing tags too, hence the
    // isStartElement() test.
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == name)
            return reader.readElementText();
        if (reader.hasError())
            return "error: " + reader.errorString();
    }
    return {};
}

TEST_F(RegistrationRequest, WritesTheMessageOfANewOrganisation)
{
    const auto xml = registrationRequestXml(module, WizardMode::NewOrganisation);
    ASSERT_TRUE(xml);
    // Compared byte for byte, so line ends, indents and the code page count as well.
    EXPECT_EQ(*xml, platform::readFile(::test::sourcePath("enrol/wizard/tests/data/registration_request.xml")));
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(RegistrationRequest, TellsTheModesApartByTypeAndComment)
{
    // A certificate request and a scheduled change share one type; just the comment, which goes to
    // the queue, tells them apart.
    const struct {
        WizardMode mode;
        std::string_view type, comment;
    } modes[] = {
        {WizardMode::NewKeys, "CHANGE_CIPHER_SYSTEM", "Запрос на смену системы шифрования"},
        {WizardMode::CertificateRequest, "ADD_CERTIFICATE_REQ", "Запрос сертификата Иванов и Петрова"},
        {WizardMode::NewOrganisation, "NEW_REGISTRATION_REQ", "Запрос подключения новой организации"},
        {WizardMode::ScheduledKeyChange, "ADD_CERTIFICATE_REQ", "Плановая смена сертификата Иванов и Петрова"},
    };
    for (const auto& [mode, type, comment] : modes) {
        const auto xml = registrationRequestXml(module, mode);
        ASSERT_TRUE(xml);
        EXPECT_THAT(*xml, HasSubstr("\r\n<request-type type=\"" + std::string(type) + "\"/>\r\n"));
        EXPECT_EQ(platform::toUtf8(registrationComment(mode, "Иванов и Петрова"_win)), comment);
    }
}

TEST_F(RegistrationRequest, ModesOneAndThreeWriteTheSameMessage)
{
    EXPECT_EQ(registrationRequestXml(module, WizardMode::CertificateRequest),
              registrationRequestXml(module, WizardMode::ScheduledKeyChange));
}

TEST_F(RegistrationRequest, WritesPlaceholdersForALoginAndAnAccountThatAreMissing)
{
    account::getZBR_INIT()->get("SetMod")->clear();
    module.mdAcc.clear();
    const auto xml = registrationRequestXml(module, WizardMode::NewKeys);
    ASSERT_TRUE(xml);
    EXPECT_THAT(*xml, HasSubstr("\r\n  <unix-login>??"
                                "?</unix-login>\r\n"));
    // With no accounts the message still has one empty element in their place.
    EXPECT_THAT(*xml, HasSubstr("\r\n    <account/>\r\n"));
}

TEST_F(RegistrationRequest, RefusesASignatureOrARoleWithoutItsRequest)
{
    // Takes away the request of the second signature while the signature and its role stay.
    module.mdSert.moveTo(1);
    module.mdSert.removeCurrent();
    EXPECT_FALSE(registrationRequestXml(module, WizardMode::NewOrganisation));
    module.mdSign.moveTo(1);
    module.mdSign.removeCurrent();  // the role of the second signature is left
    EXPECT_FALSE(registrationRequestXml(module, WizardMode::NewOrganisation));
    // Sending builds the same message first, so it stops at the same complaint, before any letter
    // is queued. That makes three calls and three boxes.
    EXPECT_FALSE(sendRegistrationRequest(module, WizardMode::NewOrganisation));
    EXPECT_THAT(boxes.errors, ElementsAre("Не найден запрос на серитфикат !", "Не найден запрос на серитфикат !",
                                          "Не найден запрос на серитфикат !"));
    EXPECT_THAT(columnOf("SOURCE"), IsEmpty());
}

TEST_F(RegistrationRequest, QueuesALetterWithTheMessageAndEveryRequest)
{
    ASSERT_TRUE(sendRegistrationRequest(module, WizardMode::CertificateRequest));
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(columnOf("TYPE"), ElementsAre("264"));
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("Запрос сертификата Иванов Иван Иванович и Петрова Анна"));

    const std::string letter = queuedLetter();
    // The header names the message after "*" and each request after "#". The subject follows the
    // semicolon in the DOS code page, and then the encoded files begin.
    std::string header = "@-ZBR_ADM\r\n*letter.msg 0\r\n# c00001.req 0\r\n# c00002.req 0\r\n;";
    header.append("Запрос вход в систему"_dos).append("\r\nbegin 644 letter.msg\r\n");
    // Only the start is compared as text; the encoded files are checked by decoding them below.
    EXPECT_EQ(letter.substr(0, header.size()), header);

    core::MemoryDevice device(letter);
    const auto xml = core::uu_decodeBytes(device, "letter.msg");
    ASSERT_TRUE(xml);
    // The letter must carry exactly the message that the same mode gives when built directly.
    EXPECT_EQ(xml, registrationRequestXml(module, WizardMode::CertificateRequest));
    // The address goes as typed, but for what would stop a reader of XML.
    EXPECT_THAT(*xml, HasSubstr("<juridical-address>"_win.bytes() +
                                "Москва &amp;&lt; ул. Ленина, 1</juridical-address>"_win.bytes()));
    // Read through an XML parser, the escaped ampersand comes back as the plain character of the
    // name.
    EXPECT_EQ(elementText(*xml, "full-name"), "ООО \"Ромашка & Ко\"");
    EXPECT_EQ(core::uu_decodeBytes(device, "c00001.req"), "-----BEGIN CERTIFICATE REQUEST-----\nfirst\n");
    EXPECT_EQ(core::uu_decodeBytes(device, "c00002.req"), "-----BEGIN CERTIFICATE REQUEST-----\nsecond\n");
}

TEST_F(RegistrationRequest, QueuesNothingWhenARequestFileIsMissing)
{
    // The module still names this file, so the failure comes while the letter is being put
    // together and not while the message is built.
    ASSERT_TRUE(platform::removeFile(account::getSendPath() + "c00002.req"));
    EXPECT_FALSE(sendRegistrationRequest(module, WizardMode::NewOrganisation));
    EXPECT_THAT(boxes.errors,
                ElementsAre("Ошибка вставки файла " + platform::toUtf8(account::getSendPath()) + "c00002.req"));
    EXPECT_THAT(columnOf("SOURCE"), IsEmpty());
    // There is no counter.dat either: sending stopped before it took a name for the letter.
    EXPECT_THAT(sendFolder(), ElementsAre("c00001.req"));
}

TEST_F(RegistrationRequest, SaysThatTheLetterCannotBeSavedWhenTheSendFolderHasNoFreeName)
{
    // A folder stands where the counter file belongs, so the counter can be neither read nor
    // written.
    std::filesystem::create_directory(folder.path(kSend + "counter.dat"));  // no counter, so no name
    EXPECT_FALSE(sendRegistrationRequest(module, WizardMode::NewOrganisation));
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка сохранения запроса"));
    EXPECT_THAT(columnOf("SOURCE"), IsEmpty());
    EXPECT_THAT(sendFolder(), testing::UnorderedElementsAre("c00001.req", "c00002.req", "counter.dat"));
}

TEST_F(RegistrationRequest, ReportsALetterThatCannotBeWrittenAndGivesItsNameBack)
{
    {
        // The disk is full only inside this block; the second try below runs with room again.
        const ::test::FullDisk full;
        EXPECT_FALSE(sendRegistrationRequest(module, WizardMode::NewOrganisation));
    }
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка сохранения запроса"));
    EXPECT_THAT(columnOf("SOURCE"), IsEmpty());
    EXPECT_THAT(sendFolder(), testing::Not(testing::Contains("c00003.req")));

    ASSERT_TRUE(sendRegistrationRequest(module, WizardMode::NewOrganisation));
    // The second try gets c00003.req, the very name that the failed one had taken, so no number is
    // lost.
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre("c00003.req"));
}

// A letter that no row names would never be sent, and a second try would make another.
TEST_F(RegistrationRequest, TakesTheLetterBackAndKeepsTheSettingsWhenTheQueueRefusesIt)
{
    setSetting("KeyMP", "IdentRSA", "Старый ключ"_dos);
    module.workingKeys("KeyMP").add(core::SimpleRecord{{"IdentRSA", "Иванов Иван Иванович"_dos}, {"StatRSA", "0"}});
    // The queue was opened at login. It is closed here so that the broken file below is what the
    // next use opens.
    account::closeBase(account::QueueBase::Outgoing);
    folder.write(kUser + "quar1out.dbf", "not a table");
    EXPECT_FALSE(sendRegistrationRequest(module, WizardMode::NewOrganisation));
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка постановки запроса в очередь"));
    // A queue that cannot be opened is left as it was found, not replaced by an empty one.
    EXPECT_EQ(folder.read(kUser + "quar1out.dbf"), "not a table");
    // The counter shows that a name was taken and a letter begun; the letter itself is gone again.
    EXPECT_THAT(sendFolder(), testing::UnorderedElementsAre("c00001.req", "c00002.req", "counter.dat"));

    logIn();
    // One key after a new login: the key added to the working copy must not stay in the settings
    // when sending fails.
    EXPECT_EQ(account::getZBR_INIT()->section("KeyMP").getCount(), 1);
}

TEST_F(RegistrationRequest, QueuesNothingWhenTheSettingsCannotKeepTheNewKeys)
{
    module.workingKeys("KeyMP").add(core::SimpleRecord{{"IdentRSA", "Иванов Иван Иванович"_dos}, {"StatRSA", "0"}});
    std::filesystem::remove(folder.path(kUser + "zbr.ini"));
    // A folder under the name of the settings file makes the write fail, even where file
    // permissions would not stop it.
    std::filesystem::create_directory(folder.path(kUser + "zbr.ini"));  // cannot be replaced
    EXPECT_FALSE(sendRegistrationRequest(module, WizardMode::NewOrganisation));
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка записи на диск"));
    // The keys have to be stored before the queue gets its row; a queued letter could otherwise
    // ask for a certificate whose key the settings do not know.
    EXPECT_THAT(columnOf("SOURCE"), IsEmpty());
    EXPECT_THAT(sendFolder(), testing::Not(testing::Contains("c00003.req")));
}

// The viewer finds a request in the letter under the name that the message gives it.
TEST_F(RegistrationRequest, NamesTheRequestsInTheWindowsCodePage)
{
    folder.write(kSend + "запрос.req", "-----BEGIN CERTIFICATE REQUEST-----\nthird\n");
    module.mdSert.moveTo(1);
    // The path is kept as DOS text in the settings' manner and converted by requestPath(), so the
    // name passes through two code pages before it reaches the letter.
    module.mdSert.edit().pathReq = requestPath("запрос.req"_dos);
    module.mdSert.post();
    ASSERT_TRUE(sendRegistrationRequest(module, WizardMode::NewOrganisation));

    const std::string name = "запрос.req"_win.bytes();
    const std::string letter = queuedLetter();
    // The same bytes must stand in the header, in the two places of the message checked below and
    // in the encoded file, or the lookup by name would fail.
    EXPECT_THAT(letter, HasSubstr("\r\n# " + name + " 0\r\n"));
    core::MemoryDevice device(letter);
    const auto xml = core::uu_decodeBytes(device, "letter.msg");
    ASSERT_TRUE(xml);
    EXPECT_THAT(*xml, HasSubstr("<file name=\"" + name + "\"/>"));
    EXPECT_THAT(*xml, HasSubstr("<sign num=\"2\" filename=\"" + name + "\"/>"));
    EXPECT_EQ(core::uu_decodeBytes(device, name), "-----BEGIN CERTIFICATE REQUEST-----\nthird\n");
}

// The keys page adds the record of a new key to the working copy; Back and Forward over it must not lose it.
TEST_F(RegistrationRequest, KeepsAKeyMadeBeforeGoingBackAndForth)
{
    setSetting("KeyMP", "IdentRSA", "Старый ключ"_dos);
    module.workingKeys("KeyMP").add(core::SimpleRecord{{"IdentRSA", "Иванов Иван Иванович"_dos}, {"StatRSA", "0"}});
    // Two more calls stand for two further visits to the page; reading the settings again here
    // would drop the new key.
    module.workingKeys("KeyMP");
    module.workingKeys("KeyMP");
    ASSERT_TRUE(sendRegistrationRequest(module, WizardMode::NewOrganisation));

    logIn();
    const core::SimpleSection& keys = account::getZBR_INIT()->section("KeyMP");
    ASSERT_EQ(keys.getCount(), 2);
    // Order is kept: the key already held stays first and the new one follows it.
    EXPECT_EQ(keys.at(0)->asString("IdentRSA"), "Старый ключ"_dos);
    EXPECT_EQ(keys.at(1)->asString("IdentRSA"), "Иванов Иван Иванович"_dos);
    EXPECT_EQ(keys.at(1)->asInt("StatRSA", -1), 0);
}

}  // namespace
}  // namespace enrolwizard
