#include "enrol/classic/classic_request.h"
#include "enrol/classic/tests/classic_user.h"

#include "account/user.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "platform/os/file_system.h"
#include "tests/support/folders.h"

#include <QXmlStreamReader>

namespace enrolclassic {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ClassicRequest : public testing::Test, protected ClassicUser {
protected:
    /// Two organisations that share the first signature, with a third key whose request was cancelled and whose link
    /// was removed again.
    ClassicRequest()
    {
        const int first = addKey("Иванов И.И.");
        const int second = addKey("Петров & <Сын> \"мл.\"");
        addKey("Сидоров");
        request(first, "Первый запрос");
        request(second, "Второй запрос");

        addOrganisation("ООО \"Ромашка & Co\" <Север>");
        link(first, kFirstSign);
        link(second, kSecondSign);
        addOrganisation("ЗАО Лютик", kFirstSign, "40702 810 5 00000000002");
        link(first, kFirstSign);
    }

    void request(int userId, std::string_view content)
    {
        const std::string name = "c0000" + std::to_string(dm.mdSert.size() + 1) + ".req";
        requestFiles.push_back(folder.write(kSend + name, content));
        dm.mdSert.append({account::getSendPath() + name, {}, userId});
        dm.mdSert.post();
    }

    void link(int userId, int sign)
    {
        dm.mdOU.append({dm.mdOrg.current()->id, userId, sign, dm.userById(userId)->name});
        dm.mdOU.post();
    }

    /// The letters in the send folder, by name.
    [[nodiscard]] std::vector<std::string> letters() const
    {
        std::vector<std::string> names;
        for (const platform::FileInfo& file : platform::listFolder(account::getSendPath(), "*.req"))
            if (std::ranges::find(requestFiles, folder.path(kSend + file.name)) == requestFiles.end())
                names.push_back(file.name);
        return names;
    }

    std::vector<std::string> requestFiles;
};

TEST_F(ClassicRequest, WritesTheOlderMessageWithEveryValueEscaped)
{
    const std::string xml = classicRequestXml(dm);
    EXPECT_EQ(xml, sentForm("two_organisations.xml"));

    // "&", "<" and quotes come back as they were typed.
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    QStringList names;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"unique-name")
            names << reader.attributes().value("id").toString();
        if (reader.isStartElement() && reader.name() == u"full-name")
            names << reader.readElementText();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString();
    EXPECT_EQ(names,
              QStringList({"Иванов И.И.", "Петров & <Сын> \"мл.\"", "ООО \"Ромашка & Co\" <Север>", "ЗАО Лютик"}));
}

TEST_F(ClassicRequest, QueuesOneLetterWithTheMessageAndEveryRequest)
{
    ASSERT_TRUE(sendClassicRequest(dm));
    ASSERT_THAT(letters(), ElementsAre("c00003.req"));
    EXPECT_THAT(columnOf("TYPE"), ElementsAre("102"));
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("Запрос на регистрацию организации"));

    const std::string letter = folder.read(kSend + "c00003.req");
    const std::string header = asSent("@-ZBR_ADM\n*letter.msg 0\n# c00001.req 0\n# c00002.req 0\n") + ";" +
                               std::string("Запрос вход в систему"_dos) + "\r\n";
    EXPECT_EQ(letter.substr(0, header.size()), header);
    core::MemoryDevice entries(letter);
    EXPECT_EQ(core::uu_decodeBytes(entries, "letter.msg"), classicRequestXml(dm));
    EXPECT_EQ(core::uu_decodeBytes(entries, "c00001.req"), "Первый запрос");
    EXPECT_EQ(core::uu_decodeBytes(entries, "c00002.req"), "Второй запрос");
    EXPECT_THAT(boxes.errors, IsEmpty());

    // A text file of the bank's world: every line ends in CR LF, the encoded ones and their "end" too.
    ASSERT_TRUE(letter.ends_with("end\r\n"));
    std::size_t lines = 0;
    for (std::size_t end = letter.find('\n'); end != std::string::npos; end = letter.find('\n', end + 1), ++lines)
        ASSERT_TRUE(end > 0 && letter[end - 1] == '\r') << "line " << lines + 1;
    EXPECT_GT(lines, 20U);
}

// A reader finds a request in the letter under the name that the message gives it.
TEST_F(ClassicRequest, NamesTheRequestsInTheWindowsCodePage)
{
    folder.write(kSend + "запрос.req", "Второй запрос");
    dm.mdSert.moveTo(1);
    dm.mdSert.edit().pathReq = account::getSendPath() + std::string("запрос.req"_dos);
    dm.mdSert.post();
    ASSERT_TRUE(sendClassicRequest(dm));

    const std::string name = "запрос.req"_win.bytes();
    const std::string letter = folder.read(kSend + "c00003.req");
    EXPECT_THAT(letter, HasSubstr("\r\n# " + name + " 0\r\n"));
    core::MemoryDevice entries(letter);
    const auto xml = core::uu_decodeBytes(entries, "letter.msg");
    ASSERT_TRUE(xml);
    EXPECT_THAT(*xml, HasSubstr(R"(<file name=")" + name + R"("/>)"));
    EXPECT_THAT(*xml, HasSubstr(R"(<sign num="2" filename=")" + name + R"("/>)"));
    EXPECT_EQ(core::uu_decodeBytes(entries, name), "Второй запрос");
}

TEST_F(ClassicRequest, AMissingRequestFileStopsTheLetter)
{
    ASSERT_TRUE(platform::removeFile(requestFiles[1]));
    EXPECT_FALSE(sendClassicRequest(dm));
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка вставки файла " + platform::toUtf8(dm.mdSert.allRows()[1].pathReq)));
    EXPECT_THAT(letters(), IsEmpty());
    EXPECT_THAT(columnOf("TYPE"), IsEmpty());
}

TEST_F(ClassicRequest, RefusesOrganisationsWithoutSignaturesOrRequests)
{
    // Without its request the key's link is refused; once the link goes, the key is left out.
    const int third = dm.mdUser.allRows()[2].id;
    link(third, kFirstSign);
    EXPECT_FALSE(sendClassicRequest(dm));
    dm.removeSignature(third);
    addOrganisation("ИП Пустой");
    EXPECT_FALSE(sendClassicRequest(dm));

    EXPECT_THAT(boxes.errors, ElementsAre("Не найден сертификат для ключ с ID = 3\nИмя ключа = Сидоров",
                                          "Организация 'ИП Пустой' не имеет подписей !"));
    EXPECT_THAT(letters(), IsEmpty());
    EXPECT_THAT(columnOf("TYPE"), IsEmpty());
}

}  // namespace
}  // namespace enrolclassic
