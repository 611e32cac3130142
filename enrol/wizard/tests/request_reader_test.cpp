#include "enrol/wizard/request_reader.h"

#include "crypto/providers/shared/registration_request.h"
#include "enrol/wizard/data_module.h"

#include <gmock/gmock.h>

namespace enrolwizard {
namespace {

using testing::ElementsAre;

/// The message of a new organisation with two signatures, as it travels: cp1251, CR LF, indented.
constexpr char kMessage[] = R"(<?xml version="1.0" encoding="windows-1251"?>
<registration-request>
<request-type type="NEW_REGISTRATION_REQ"/>
  <unix-login>???</unix-login>
  <signature>
    <uid>{00000000-0000-0000-0000-000000000001}</uid>
    <unique-name>Иванов Иван Петрович</unique-name>
    <file name="..\..\evil\c00001.req"/>
    <block-word>Ромашка</block-word>
    <job>Директор</job>
    <!-- Паспортные данные-->
    <sub-unit-code>500-001</sub-unit-code>
    <passport-num>45 01   123456</passport-num>
    <issued>ОВД
      "Химки"</issued>
    <issue-date>01.02.2003</issue-date>
    <note/>
  </signature>
  <signature>
    <uid>{00000000-0000-0000-0000-000000000002}</uid>
    <unique-name>Петрова Анна Сергеевна</unique-name>
    <file name="c00002.req"/>
    <block-word>Лютик</block-word>
    <job></job>
    <sub-unit-code></sub-unit-code>
    <passport-num></passport-num>
    <issued></issued>
    <issue-date>30.12.1899</issue-date>
    <note></note>
  </signature>
  <organization>
    <account>40702810900000000001</account>
    <full-name>ООО &quot;Ромашка &amp; сыновья&quot; &lt;Москва&gt;</full-name>
    <sign-count>1</sign-count>
    <juridical-address>Москва, ул. Тверская, 1</juridical-address>
    <destination>Москва</destination>
    <org-reg>Свидетельство N 1</org-reg>
    <phone>+7 495 000-00-00</phone>
    <fax/>
    <mail>office@example.ru</mail>
    <comment>Новый клиент</comment>
    <org-reg-doc>Свидетельство N 1</org-reg-doc>
    <location>Москва</location>
    <signature-conformity>
      <sign num="2" filename="c00002.req"/>
      <sign num="1" filename="c00001.req"/>
      <sign num="1" filename="missing.req"/>
    </signature-conformity>
  </organization>
</registration-request>
)";

std::string crlf(std::string_view text)
{
    std::string lines;
    for (const char character : text) {
        if (character == '\n')
            lines += '\r';
        lines += character;
    }
    return lines;
}

std::string cp1251(std::string_view utf8)
{
    return platform::winFromUtf8(utf8).bytes();
}

class RequestReader : public testing::Test {
protected:
    void read(std::string_view xml)
    {
        readRegistrationRequest(xml, module, [this](std::string_view entry) {
            entries.emplace_back(entry);
            return WinText::fromBytes("extracted\\" + std::string(entry));
        });
    }

    [[nodiscard]] std::vector<std::string> roles() const
    {
        std::vector<std::string> shown;
        for (const SignatureRole& role : module.mdSO.allRows())
            shown.push_back(platform::toUtf8(role.name + " "_win + roleTypeText(role.type)));
        return shown;
    }

    Tdm module;
    std::vector<std::string> entries;
};

TEST_F(RequestReader, RebuildsTheOrganisationItsSignaturesAndTheirRoles)
{
    read(cp1251(crlf(kMessage)));

    ASSERT_EQ(module.mdOrg.size(), 1);
    const Organisation& organisation = module.mdOrg.at(0);
    EXPECT_EQ(organisation.name, "ООО \"Ромашка & сыновья\" <Москва>"_win);
    EXPECT_EQ(organisation.sign, 1);
    EXPECT_EQ(organisation.address, "Москва, ул. Тверская, 1"_win);
    EXPECT_EQ(organisation.dest, "Москва"_win);
    EXPECT_EQ(organisation.orgReg, "Свидетельство N 1"_win);
    EXPECT_EQ(organisation.telef, "+7 495 000-00-00"_win);
    EXPECT_TRUE(organisation.fakc.empty());
    EXPECT_EQ(organisation.email, "office@example.ru"_win);
    EXPECT_EQ(organisation.comment, "Новый клиент"_win);
    ASSERT_EQ(module.mdAcc.size(), 1);
    EXPECT_EQ(module.mdAcc.at(0).account, "40702810900000000001"_win);
    EXPECT_EQ(module.mdAcc.at(0).orgId, organisation.id);

    ASSERT_EQ(module.mdSign.size(), 2);
    EXPECT_EQ(module.mdSign.at(0).uid, "{00000000-0000-0000-0000-000000000001}"_win);
    EXPECT_EQ(module.mdSign.at(0).blockWord, "Ромашка"_win);
    ASSERT_EQ(module.mdSert.size(), 2);
    const CertificateRequest& first = module.mdSert.at(0);
    EXPECT_EQ(first.signId, module.mdSign.at(0).id);
    EXPECT_EQ(first.commonName, "Иванов Иван Петрович"_win);
    EXPECT_EQ(first.title, "Директор"_win);
    EXPECT_EQ(first.mSerya, "500-001"_win);
    EXPECT_EQ(first.mNumber, "45 01 123456"_win);
    EXPECT_EQ(first.mVidan, "ОВД \"Химки\""_win);
    EXPECT_EQ(first.mDataVid, (Date{1, 2, 2003}));
    EXPECT_EQ(first.pathReq, "extracted\\c00001.req"_win);
    EXPECT_EQ(first.addCertName, "c00001.req"_win);
    EXPECT_EQ(module.mdSert.at(1).mDataVid, std::nullopt);  // the zero date that stands for none

    // An entry is looked for by its name alone, wherever the writer said it lay.
    EXPECT_THAT(entries, ElementsAre("c00001.req", "c00002.req"));
    EXPECT_THAT(roles(), ElementsAre("Петрова Анна Сергеевна Вторая", "Иванов Иван Петрович Первая"));
    EXPECT_EQ(module.mdSO.at(0).orgId, organisation.id);
}

TEST_F(RequestReader, ReadsTheCertificateModulesMessageWithItsEmptyForms)
{
    providers::RegistrationRequest request;
    request.signature = {"{0A}"_win, "Сидоров П.И."_win, "c00007.req", {}, "45 03"_win, {}, "  .  .    "_win, {}};
    request.organization = "ООО Лютик"_win;
    request.signNumber = 3;
    read(providers::registrationRequestXml(request));

    ASSERT_EQ(module.mdOrg.size(), 1);
    EXPECT_EQ(module.mdOrg.at(0).name, "ООО Лютик"_win);
    EXPECT_TRUE(module.mdAcc.empty());  // <account/>
    ASSERT_EQ(module.mdSert.size(), 1);
    EXPECT_EQ(module.mdSert.at(0).mNumber, "45 03"_win);
    EXPECT_EQ(module.mdSert.at(0).mDataVid, std::nullopt);
    EXPECT_THAT(roles(), ElementsAre("Сидоров П.И. Оператора"));
}

TEST_F(RequestReader, KeepsWhatABrokenMessageHeldBeforeItBroke)
{
    const std::string message = cp1251(kMessage);
    read(message.substr(0, message.find("<organization>") + 40));
    EXPECT_EQ(module.mdSign.size(), 2);
    EXPECT_EQ(module.mdSert.size(), 2);
    ASSERT_EQ(module.mdOrg.size(), 1);
    EXPECT_FALSE(module.mdOrg.editing());
}

TEST_F(RequestReader, TakesNoValueOutsideItsElement)
{
    read(
        R"(<r><file name="x.req"/><full-name>Лишнее</full-name><account>1</account><sign num="1" filename="x.req"/></r>)");
    EXPECT_TRUE(module.mdSert.empty());
    EXPECT_TRUE(module.mdAcc.empty());
    EXPECT_TRUE(module.mdSO.empty());
    EXPECT_TRUE(module.mdOrg.empty());
    EXPECT_TRUE(entries.empty());
}

TEST_F(RequestReader, GivesNoRoleToARequestStillBeingRead)
{
    // A role inside a signature would name a request that has no signature yet.
    read(R"(<registration-request><request-type type="X"/><signature><file name="x.req"/>)"
         R"(<sign num="1" filename="x.req"/></signature></registration-request>)");
    EXPECT_EQ(module.mdSert.size(), 1);
    EXPECT_TRUE(module.mdSO.empty());
}

}  // namespace
}  // namespace enrolwizard
