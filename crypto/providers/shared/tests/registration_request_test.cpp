/*
 * Checks the XML of a registration request in its two forms, the short one built from a
 * RegistrationRequest and the wizard's built from a RegistrationMessage, and the letters that
 * carry such XML together with the request files. The XML tests fill a plain structure, render it
 * once and compare the text, either whole or by fragments that include the line ends. The letter
 * tests compare the clear header first and then decode the attachments back from the letter's
 * body. The XML is expected in Windows bytes while the letter's subject is given in DOS bytes, so
 * the literal suffixes matter when a test is changed.
 */
#include "crypto/providers/shared/registration_request.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "platform/os/format_text.h"

#include <gmock/gmock.h>

namespace providers {
namespace {

using testing::HasSubstr;
using testing::Not;

/// A value with every character that XML treats specially, as it goes unchanged and as escaped.
const std::string kAwkward = R"(A&B <C> "D")";
// Quotes stay as they are here because this is the form for element content. In an attribute,
// which quotes delimit, the tests below expect &quot; instead.
const std::string kAwkwardEscaped = R"(A&amp;B &lt;C&gt; "D")";

// The closing tag and the line end are part of the match, so a value that is cut short, followed
// by something else or escaped twice does not pass. The indentation is left out, which lets one
// helper serve elements at different depths.
std::string elementLine(std::string_view name, std::string_view value)
{
    return formatText("<%s>%s</%s>\r\n", name, value, name);
}

TEST(RegistrationRequest, EscapesOnlyTheBracketsAndAmpersandsOfEveryValueOfTheShortForm)
{
    // The sample is plain ASCII, so its bytes are the same in the DOS and Windows code pages and
    // can be taken without conversion.
    const WinText awkward = WinText::fromBytes(kAwkward);
    RegistrationRequest request;
    request.login = awkward;
    // The file name gets a value of its own because it is written into attributes, where the quote
    // has to be escaped as well.
    request.signature = {.uid = "{0}"_win,
                         .uniqueName = awkward,
                         .fileName = R"(c"1&.req)",
                         .subUnitCode = awkward,
                         .passportNumber = awkward,
                         .issued = awkward,
                         .issueDate = awkward,
                         .note = awkward};
    request.organization = awkward;
    const std::string xml = registrationRequestXml(request);

    // One loop covers both halves of the form: full-name comes from the organization, unix-login
    // from the login, and the others from the signature. The uid is not among them, since it was
    // given a value with nothing to escape.
    for (const std::string_view name :
         {"unix-login", "unique-name", "full-name", "sub-unit-code", "passport-num", "issued", "issue-date", "note"})
        EXPECT_THAT(xml, HasSubstr(elementLine(name, kAwkwardEscaped))) << name;
    EXPECT_THAT(xml, HasSubstr(R"(    <file name="c&quot;1&amp;.req"/>)"));
    // The same file name appears a second time, in the list that ties signatures to their numbers,
    // and must be escaped there too. No signNumber was set, so num="1" also shows its default.
    EXPECT_THAT(xml, HasSubstr(R"(      <sign num="1" filename="c&quot;1&amp;.req"/>)"));
}

TEST(RegistrationMessage, EscapesOnlyTheBracketsAndAmpersandsOfEveryValueOfTheWizardsForm)
{
    const WinText awkward = WinText::fromBytes(kAwkward);
    RegistrationMessage message{.type = "NEW_REGISTRATION_REQ", .login = awkward};
    // Unlike in the short form, the uid, block word and job are filled here too, so that they are
    // covered by the loop below. The file name stays ordinary, as attribute escaping in this form
    // is tested with a quoted name further down.
    message.signatures.push_back({.uid = awkward,
                                  .uniqueName = awkward,
                                  .fileName = "c00001.req",
                                  .blockWord = awkward,
                                  .job = awkward,
                                  .subUnitCode = awkward,
                                  .passportNumber = awkward,
                                  .issued = awkward,
                                  .issueDate = awkward,
                                  .note = awkward});
    message.organisations.push_back({.account = awkward,
                                     .fullName = awkward,
                                     .juridicalAddress = awkward,
                                     .destination = awkward,
                                     .orgReg = awkward,
                                     .phone = awkward,
                                     .fax = awkward,
                                     .mail = awkward,
                                     .comment = awkward});
    const std::string xml = registrationMessageXml(message);

    // Two of these elements have no field of their own: org-reg-doc repeats orgReg and location
    // repeats destination, so both must be escaped at their second appearance as well.
    for (const std::string_view name :
         {"unique-name",   "block-word",   "full-name", "comment",    "unix-login", "uid",         "job",
          "sub-unit-code", "passport-num", "issued",    "issue-date", "note",       "account",     "juridical-address",
          "destination",   "org-reg",      "phone",     "fax",        "mail",       "org-reg-doc", "location"})
        EXPECT_THAT(xml, HasSubstr(elementLine(name, kAwkwardEscaped))) << name;
}

TEST(RegistrationRequest, WritesTheShortFormOfACryptoModule)
{
    RegistrationRequest request;
    request.login = "client7"_win;
    request.signature = {.uid = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_win,
                         .uniqueName = "Иванов"_win,
                         .fileName = "c00002.req",
                         .subUnitCode = "770-001"_win,
                         .passportNumber = "4501 123456"_win,
                         .issued = "ОВД"_win,
                         .issueDate = "01.02.2003"_win};
    request.organization = "Ромашка"_win;
    // Differs from the default of 1 to show that the number reaches the sign element. It does not
    // touch sign-count, which is 2 in the expected text without being set here.
    request.signNumber = 3;
    // The whole text is compared, so indentation, element order and line ends are all fixed. An
    // empty value has two spellings: block-word and note keep an opening and a closing tag, while
    // job and the organization's blank fields shrink to a single tag such as <phone/>. A suffix on
    // one of several adjacent literals applies to all of them joined, so the two _win suffixes
    // convert the entire text, as the windows-1251 declaration requires.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                                 "<registration-request>\r\n"
                                 "<request-type type=\"ADD_CERTIFICATE_REQ\"/>\r\n"
                                 "  <unix-login>client7</unix-login>\r\n"
                                 "  <signature>\r\n"
                                 "    <uid>{6F9619FF-8B86-D011-B42D-00C04FC964FF}</uid>\r\n"
                                 "    <unique-name>"_win.bytes() +
                                 "Иванов</unique-name>\r\n"
                                 "    <file name=\"c00002.req\"/>\r\n"
                                 "    <block-word></block-word>\r\n"
                                 "    <job/>\r\n"
                                 "    <!-- Паспортные данные-->\r\n"
                                 "    <sub-unit-code>770-001</sub-unit-code>\r\n"
                                 "    <passport-num>4501 123456</passport-num>\r\n"
                                 "    <issued>ОВД</issued>\r\n"
                                 "    <issue-date>01.02.2003</issue-date>\r\n"
                                 "    <note></note>\r\n"
                                 "  </signature>\r\n"
                                 "  <organization>\r\n"
                                 "    <account/>\r\n"
                                 "    <full-name>Ромашка</full-name>\r\n"
                                 "    <sign-count>2</sign-count>\r\n"
                                 "    <juridical-address/>\r\n"
                                 "    <destination/>\r\n"
                                 "    <org-reg/>\r\n"
                                 "    <phone/>\r\n"
                                 "    <fax/>\r\n"
                                 "    <mail/>\r\n"
                                 "    <comment/>\r\n"
                                 "    <org-reg-doc/>\r\n"
                                 "    <location/>\r\n"
                                 "    <signature-conformity>\r\n"
                                 "      <sign num=\"3\" filename=\"c00002.req\"/>\r\n"
                                 "    </signature-conformity>\r\n"
                                 "  </organization>\r\n"
                                 "</registration-request>\r\n"_win.bytes();
    EXPECT_EQ(registrationRequestXml(request), expected);
}

TEST(RegistrationMessage, WritesEverySignatureAndRoleAndTheEmptyForms)
{
    RegistrationMessage message{.type = "NEW_REGISTRATION_REQ", .login = "???"_win};
    // Leaves most fields empty, and puts a quote in the second name only, so that an escaped and
    // an unescaped attribute stand side by side.
    for (const char* file : {"c00001.req", "c\"2.req"})
        message.signatures.push_back({.uid = "{1}"_win, .fileName = file, .blockWord = "a&b"_win});
    // The count of 1 disagrees with the two roles on purpose of the check: sign-count must come
    // from the field and not from the length of the list. The roles skip 2, so a num taken from
    // the position in the list would give 2 where 3 is expected.
    message.organisations.push_back({.account = "40702810900000000001"_win,
                                     .fullName = "Ромашка"_win,
                                     .signCount = 1,
                                     .juridicalAddress = "Москва, ул. <Ленина> & Ко"_win,
                                     .destination = "Тверь"_win,
                                     .orgReg = "ОГРН"_win,
                                     .roles = {{1, "c00001.req"}, {3, "c\"2.req"}}});
    const std::string xml = registrationMessageXml(message);

    EXPECT_THAT(xml, HasSubstr("\r\n<request-type type=\"NEW_REGISTRATION_REQ\"/>\r\n  <unix-login>??"
                               "?</unix-login>\r\n"));
    EXPECT_THAT(xml, HasSubstr("<block-word>a&amp;b</block-word>\r\n    <job/>\r\n"));
    EXPECT_THAT(xml, HasSubstr(R"(    <file name="c&quot;2.req"/>)"));
    EXPECT_THAT(xml, HasSubstr("    <account>40702810900000000001</account>\r\n"));
    EXPECT_THAT(xml, HasSubstr("<sign-count>1</sign-count>\r\n"));
    EXPECT_THAT(xml, HasSubstr("<juridical-address>"_win.bytes() + "Москва, ул. &lt;Ленина&gt; &amp; Ко"_win.bytes() +
                               "</juridical-address>\r\n"));
    EXPECT_THAT(xml, HasSubstr("    <phone/>\r\n"));
    // Neither value was given for these elements directly: the first is a copy of orgReg and the
    // second of destination.
    EXPECT_THAT(xml, HasSubstr("<org-reg-doc>"_win.bytes() +
                               "ОГРН</org-reg-doc>\r\n    <location>Тверь</location>\r\n"_win.bytes()));
    // Matching the block as one string fixes the order of the roles and leaves no room for an
    // extra one between the tags.
    EXPECT_THAT(xml, HasSubstr("    <signature-conformity>\r\n"
                               "      <sign num=\"1\" filename=\"c00001.req\"/>\r\n"
                               "      <sign num=\"3\" filename=\"c&quot;2.req\"/>\r\n"
                               "    </signature-conformity>\r\n"));
    // Catches lines that the fragments above would miss. Four lines open the document up to the
    // login, each of the two signatures takes 13 with its own tags, the organisation takes 16 and
    // one more for each of its two roles, and one closes the document: 4 + 26 + 18 + 1 = 49.
    EXPECT_EQ(std::count(xml.begin(), xml.end(), '\n'), 4 + 2 * 13 + 18 + 1);
}

TEST(RegistrationLetter, ListsEveryRequestAndCarriesThemInOrder)
{
    const LetterAttachment requests[] = {{"c00001.req", "first\n"}, {"c00002.req", "second\n"}};
    // The XML is passed without a name; the letter itself calls it letter.msg, and lists it before
    // the requests.
    const auto letter = registrationLetter("<xml/>", requests, "Запрос вход в систему"_dos);
    ASSERT_TRUE(letter);
    std::string header = "@-ZBR_ADM\r\n*letter.msg 0\r\n# c00001.req 0\r\n# c00002.req 0\r\n;";
    header.append("Запрос вход в систему"_dos).append("\r\n");
    // Only the header is compared literally, with the rest left to the decoder. A letter shorter
    // than the header gives a shorter substr and fails the comparison without throwing.
    EXPECT_EQ(letter->substr(0, header.size()), header);
    // One device serves all three reads, which follow the order of the header. A change to the
    // order of the attachments has to be made in both places.
    core::MemoryDevice device(*letter);
    EXPECT_EQ(core::uu_decodeBytes(device, "letter.msg"), "<xml/>");
    EXPECT_EQ(core::uu_decodeBytes(device, "c00001.req"), "first\n");
    EXPECT_EQ(core::uu_decodeBytes(device, "c00002.req"), "second\n");
}

TEST(RequestLetter, CarriesTheMessageAndTheRequestUnderTheirNames)
{
    // For a single request the name and the content are separate arguments, yet the layout is that
    // of the longer letter with just one "#" line.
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
