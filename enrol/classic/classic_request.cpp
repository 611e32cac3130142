#include "enrol/classic/classic_request.h"

#include "account/queued_document.h"
#include "contracts/classic_request.h"
#include "crypto/providers/shared/registration_request.h"
#include "kernel/data/io/paths.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace enrolclassic {
namespace {

void showCheckFailure(const WinText& text)
{
    wxf::wxfErrorMessage(WIN2DOS(text));
}

std::string escaped(const WinText& text)
{
    return providers::escapeXmlText(text.bytes());
}

/// The request's name as the message and the letter carry it, in the Windows code page like the message's other
/// values, so that a reader finds the letter's entry under the name that the message gives.
std::string requestName(const SertRow& request)
{
    return DOS2WIN(core::getFileName(request.pathReq)).bytes();
}

class XmlLines {
public:
    void add(std::string_view line) { xml_.append(line).append("\r\n"); }
    [[nodiscard]] std::string take() { return std::move(xml_); }

private:
    std::string xml_;
};

}  // namespace

bool checkClassicRequest(const Tdm& dm)
{
    for (const OrgRow& org : dm.mdOrg.allRows()) {
        const std::vector<LinkRow> links = dm.linksOf(org.id);
        if (links.empty()) {
            showCheckFailure(formatText("Организация '%s' не имеет подписей !"_win, org.name));
            return false;
        }
        for (const LinkRow& link : links) {
            const WinText id = WinText::fromBytes(std::to_string(link.userId));
            if (!dm.userById(link.userId)) {
                showCheckFailure(formatText("Не найден ключ с ID = %s"_win, id));
                return false;
            }
            if (!dm.requestOf(link.userId)) {
                showCheckFailure(
                    formatText("Не найден сертификат для ключ с ID = %s\nИмя ключа = %s"_win, id, link.userName));
                return false;
            }
        }
    }
    return true;
}

std::string classicRequestXml(const Tdm& dm)
{
    XmlLines xml;
    // The values are the dialogs' cp1251 bytes, and the declaration says so.
    xml.add(R"(<?xml version="1.0" encoding="windows-1251"?>)");
    xml.add("<registration-request>");
    xml.add("  <unix-login>aaa</unix-login>");
    for (const UserRow& user : dm.mdUser.allRows()) {
        const SertRow* request = dm.requestOf(user.id);
        if (!request)
            continue;
        xml.add("  <signature>");
        xml.add(formatText(R"(    <unique-name id="%s"/>)", providers::escapeXmlAttribute(user.name.bytes())));
        xml.add(formatText(R"(    <file name="%s"/>)", providers::escapeXmlAttribute(requestName(*request))));
        xml.add("  </signature>");
    }
    for (const OrgRow& org : dm.mdOrg.allRows()) {
        xml.add("  <organization>");
        xml.add(formatText("    <account>%s</account>", escaped(org.account)));
        xml.add(formatText("    <full-name>%s</full-name>", escaped(org.name)));
        xml.add(formatText("    <sign-count>%d</sign-count>", org.countSign));
        xml.add("    <signature-conformity>");
        for (const LinkRow& link : dm.linksOf(org.id)) {
            if (const SertRow* request = dm.requestOf(link.userId))
                xml.add(formatText(R"(      <sign num="%d" filename="%s"/>)", link.sign,
                                   providers::escapeXmlAttribute(requestName(*request))));
        }
        xml.add("    </signature-conformity>");
        xml.add("  </organization>");
    }
    xml.add("</registration-request>");
    return xml.take();
}

std::optional<std::string> classicLetter(const Tdm& dm)
{
    std::vector<providers::LetterAttachment> requests;
    for (const SertRow& request : dm.mdSert.allRows()) {
        // A letter without one of its requests would register a signature that the bank cannot certify.
        auto bytes = platform::readFile(request.pathReq);
        if (!bytes) {
            wxf::wxfErrorMessage(formatText("Ошибка вставки файла %s"_dos, request.pathReq));
            return std::nullopt;
        }
        requests.push_back({requestName(request), std::move(*bytes)});
    }
    return providers::registrationLetter(classicRequestXml(dm), requests, "Запрос вход в систему"_dos);
}

bool sendClassicRequest(const Tdm& dm)
{
    if (!checkClassicRequest(dm))
        return false;
    const std::optional<std::string> letter = classicLetter(dm);
    if (!letter)
        return false;

    const auto queued =
        account::queueDocument({}, *letter, contracts::classic::kLetterType, "Запрос на регистрацию организации"_dos);
    if (!queued)
        wxf::errMsg(queued.failure());
    return bool(queued);
}

}  // namespace enrolclassic
