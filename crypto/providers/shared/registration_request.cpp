#include "crypto/providers/shared/registration_request.h"

#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "platform/os/format_text.h"

namespace providers {
namespace {

constexpr std::string_view kMessageName = "letter.msg";

std::string value(const WinText& text)
{
    return xmlEscaped(text.bytes());
}

}  // namespace

std::string xmlEscaped(std::string_view text)
{
    std::string escaped;
    for (const char character : text) {
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

std::string registrationRequestXml(const RegistrationRequest& request)
{
    const RequestedSignature& signature = request.signature;
    const std::string login = request.login.empty() ? "aaa" : value(request.login);
    const std::string file = xmlEscaped(signature.fileName);
    std::string xml;
    const auto line = [&xml](std::string_view text) { xml.append(text).append("\r\n"); };
    line(R"(<?xml version="1.0" encoding="windows-1251"?>)");
    line("<registration-request>");
    line(formatText(R"(<request-type type="%s"/>)", xmlEscaped(request.type)));
    line(formatText("  <unix-login>%s</unix-login>", login));
    line("  <signature>");
    line(formatText("    <uid>%s</uid>", value(signature.uid)));
    line(formatText("    <unique-name>%s</unique-name>", value(signature.uniqueName)));
    line(formatText(R"(    <file name="%s"/>)", file));
    line("    <block-word></block-word>");
    line("    <job/>");
    line("    " + ("<!-- Паспортные данные-->"_win).bytes());
    line(formatText("    <sub-unit-code>%s</sub-unit-code>", value(signature.subUnitCode)));
    line(formatText("    <passport-num>%s</passport-num>", value(signature.passportNumber)));
    line(formatText("    <issued>%s</issued>", value(signature.issued)));
    line(formatText("    <issue-date>%s</issue-date>", value(signature.issueDate)));
    line(formatText("    <note>%s</note>", value(signature.note)));
    line("  </signature>");
    line("  <organization>");
    line("    <account/>");
    line(formatText("    <full-name>%s</full-name>", value(request.organization)));
    line("    <sign-count>2</sign-count>");
    for (const char* empty :
         {"juridical-address", "destination", "org-reg", "phone", "fax", "mail", "comment", "org-reg-doc", "location"})
        line(formatText("    <%s/>", empty));
    line("    <signature-conformity>");
    line(formatText(R"(      <sign num="%d" filename="%s"/>)", request.signNumber, file));
    line("    </signature-conformity>");
    line("  </organization>");
    line("</registration-request>");
    return xml;
}

std::optional<std::string> requestLetter(std::string_view message, std::string_view requestName,
                                         std::string_view request, std::string_view dosComment)
{
    core::MemoryDevice letter(
        formatText("@-ZBR_ADM\r\n*%s 0\r\n# %s 0\r\n;%s\r\n", kMessageName, requestName, dosComment));
    letter.seek(0, core::Whence::End);
    if (!core::uu_encodeBytes(letter, message, kMessageName) || !core::uu_encodeBytes(letter, request, requestName))
        return std::nullopt;
    return letter.bytes();
}

}  // namespace providers
