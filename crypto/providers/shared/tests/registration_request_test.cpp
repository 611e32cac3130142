#include "crypto/providers/shared/registration_request.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"

#include <gmock/gmock.h>

namespace providers {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(RegistrationRequest, EscapesEveryValueSoThatNoneAddsToTheMessage)
{
    RegistrationRequest request;
    request.signature = {.uid = "{0}"_win,
                         .uniqueName = "Иванов <admin/>"_win,
                         .fileName = "c00001.req",
                         .passportNumber = "45 & 01"_win,
                         .note = "\"</note><evil/>"_win};
    request.organization = "ООО \"Ромашка\""_win;
    request.signNumber = 2;
    const std::string xml = registrationRequestXml(request);

    EXPECT_THAT(xml, HasSubstr("  <unix-login>aaa</unix-login>\r\n"));
    const std::string name = "Иванов &lt;admin/&gt;"_win.bytes();
    EXPECT_THAT(xml, HasSubstr("<unique-name>" + name + "</unique-name>\r\n"));
    EXPECT_THAT(xml, HasSubstr("<passport-num>45 &amp; 01</passport-num>\r\n"));
    EXPECT_THAT(xml, HasSubstr("<note>&quot;&lt;/note&gt;&lt;evil/&gt;</note>\r\n"));
    const std::string organization = "ООО &quot;Ромашка&quot;"_win.bytes();
    EXPECT_THAT(xml, HasSubstr("<full-name>" + organization + "</full-name>"));
    EXPECT_THAT(xml, HasSubstr(R"(      <sign num="2" filename="c00001.req"/>)"));
    EXPECT_THAT(xml, Not(HasSubstr("<evil/>")));
    EXPECT_TRUE(xml.ends_with("</registration-request>\r\n"));
}

TEST(RequestLetter, CarriesTheMessageAndTheRequestUnderTheirNames)
{
    const auto letter = requestLetter("<xml/>", "c00001.req", "-----BEGIN CERTIFICATE REQUEST-----\n", "Запрос"_dos);
    ASSERT_TRUE(letter);
    std::string header = "@-ZBR_ADM\r\n*letter.msg 0\r\n# c00001.req 0\r\n;";
    header.append("Запрос"_dos).append("\r\n");
    EXPECT_EQ(letter->substr(0, header.size()), header);
    core::MemoryDevice device(*letter);
    EXPECT_EQ(core::uu_decodeBytes(device, "letter.msg"), "<xml/>");
    EXPECT_EQ(core::uu_decodeBytes(device, "c00001.req"), "-----BEGIN CERTIFICATE REQUEST-----\n");
}

}  // namespace
}  // namespace providers
