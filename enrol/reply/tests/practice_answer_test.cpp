// The practice bank's answer to a new organisation, applied to the practice installation as it ships: the user's
// keys, certificates and connection stay, and the organisation becomes the bank's.

#include "account/user.h"
#include "enrol/reply/certificate_answer.h"
#include "enrol/reply/new_organisation.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/certs.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "starter/practicebank/bank.h"
#include "tests/support/folders.h"
#include "tests/support/shell/practice.h"
#include "tests/support/user/message_boxes.h"

#include <gmock/gmock.h>

namespace enrolreply {
namespace {

using namespace platform::certs;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view kNewOrganisationType = "NEW_REGISTRATION_REQ";

std::string win(std::string_view utf8)
{
    return platform::winFromUtf8(utf8).bytes();
}

/// The registration letter of one new key, as the wizard writes it.
std::string letterFor(const std::string& request)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<registration-request>\r\n";
    xml += formatText("<request-type type=\"%s\"/>\r\n  <unix-login>demo</unix-login>\r\n", kNewOrganisationType);
    xml +=
        formatText("  <signature>\r\n    <uid>{0}</uid>\r\n    <unique-name>%s</unique-name>\r\n"
                   "    <file name=\"c00001.req\"/>\r\n    <issue-date>30.12.1899</issue-date>\r\n  </signature>\r\n",
                   win("Первая"));
    xml += formatText("  <organization>\r\n    <account>40702810500000099999</account>\r\n"
                      "    <full-name>%s</full-name>\r\n    <sign-count>1</sign-count>\r\n"
                      "    <signature-conformity>\r\n      <sign num=\"1\" filename=\"c00001.req\"/>\r\n"
                      "    </signature-conformity>\r\n  </organization>\r\n</registration-request>\r\n",
                      win("ООО \"Новая заря\""));
    core::MemoryDevice letter("@-ZBR_ADM\r\n*letter.msg 0\r\n# c00001.req 0\r\n;Запрос вход в систему\r\n"_dos);
    letter.seek(0, core::Whence::End);
    EXPECT_TRUE(core::uu_encodeBytes(letter, xml, "letter.msg"));
    EXPECT_TRUE(core::uu_encodeBytes(letter, request, "c00001.req"));
    return letter.bytes();
}

TEST(PracticeAnswer, OfANewOrganisationKeepsTheUsersKeysAndConnection)
{
    const test::Practice practice(starter::InstallOptions().bankPort, "alpha");
    const test::LoggedIn person(practice);
    test::MessageBoxes boxes;
    const core::SimpleTask before = *account::getZBR_INIT();

    // The bank answers a letter for a new key with the data of the new organisation.
    const test::TempFolder carrier;
    ASSERT_EQ(createCarrier(carrier.path(), false), Code::Ok);
    ASSERT_TRUE(generateKey(carrier.path(), {.name = "Первая"}));
    const Keys keys = *Keys::load(carrier.path(), "");
    Subject subject;
    subject.commonName = platform::winFromUtf8("Первая");
    practicebank::Bank bank(practice.storedPath("BANK/"));
    const std::string letter = letterFor(*makeRequest(keys, subject, "Первая"));
    static_cast<void>(bank.keep({.guid = "{1}", .type = 264, .length = std::ssize(letter)}, letter));
    auto delivery = bank.nextDelivery(0);
    while (delivery && delivery->announcement.value("type") != "271")
        delivery = bank.nextDelivery(delivery->number);
    ASSERT_TRUE(delivery);
    const auto opened = decrypt(delivery->bytes, keys);
    ASSERT_TRUE(opened);
    const std::string answerFile = account::getRecievePath() + "answer.271";
    ASSERT_TRUE(platform::writeFile(answerFile, verify(*opened, Trust()).content));

    CertificateAnswer answer(answerFile, WindowMode::NewOrganisation);
    answer.load(false);
    ASSERT_FALSE(answer.settingsFile().empty());
    boxes.answers = {1};
    ASSERT_TRUE(applyNewOrganisation(answer.settingsFile()));
    EXPECT_THAT(boxes.errors, IsEmpty());

    core::SimpleTask saved;
    ASSERT_TRUE(saved.readFile(account::getUserPath() + "zbr.ini"));
    EXPECT_EQ(saved.record("SetPlat").asString("NAME_PLAT"), "ООО \"Новая заря\""_dos);
    EXPECT_EQ(saved.record("Account").asString("ACC_PLAT"), "40702810500000099999");
    for (const char* kept : {"Interface", "SetMod", "SetBank", "KeyMP", "SetMP", "VOR"}) {
        SCOPED_TRACE(kept);
        ASSERT_TRUE(before.has(kept));
        ASSERT_EQ(saved.section(kept).getCount(), before.section(kept).getCount());
        for (int index = 0; index < before.section(kept).getCount(); ++index)
            for (const core::SimplePair& pair : *before.section(kept).at(index))
                EXPECT_EQ(saved.section(kept).at(index)->asString(pair.name), pair.value) << pair.name;
    }
}

}  // namespace
}  // namespace enrolreply
