/*
 * Builds the registration message as XML in cp1251 and packs it with its request files into a
 * uuencoded text letter. The short request form is first turned into a full message with one
 * signature and one organisation, so both forms share one serialiser. The serialiser writes line
 * by line through a local writer that owns the growing text, and values are escaped on their way
 * in. The letter is put together with bare LF line ends and converted to CR LF in one last pass.
 */
#include "crypto/providers/shared/registration_request.h"

#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "platform/os/format_text.h"

#include <algorithm>

namespace providers {
namespace {

constexpr std::string_view kMessageName = "letter.msg";

/// A letter is a text file of the bank's system: every line of it ends in CR LF, the encoded files' too.
std::string inTextMode(std::string_view lines)
{
    std::string text;
    // Leaves room for one added CR per 32 characters: 6400 characters reserve 6600. Full lines of
    // uuencoded text are about twice that long, so the text normally grows without a second
    // allocation.
    text.reserve(lines.size() + lines.size() / 32);
    for (const char c : lines) {
        // Expects bare LF. A line that already ended in CR LF would come out as CR CR LF, so
        // nothing may be converted before it gets here.
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

// Collects the message in memory. Callers pass finished cp1251 bytes to line(), which escapes
// nothing; element() escapes its value itself.
class MessageWriter {
public:
    void line(std::string_view text) { xml_.append(text).append("\r\n"); }

    void element(int indent, std::string_view name, const MessageValue& text)
    {
        // The parentheses matter: braces would select the constructor that takes a list of
        // characters instead of a count and a fill character.
        const std::string blanks(indent, ' ');
        if (!text) {
            line(formatText("%s<%s/>", blanks, name));
            return;
        }
        line(formatText("%s<%s>%s</%s>", blanks, name, escapeXmlText(text->bytes()), name));
    }

    // A plain WinText becomes a present value, so an empty one still gets its opening and closing
    // tags; the short empty form is left to an absent MessageValue.
    void element(int indent, std::string_view name, const WinText& text) { element(indent, name, MessageValue(text)); }

    // Moves the text out, so it is the last call on a writer.
    [[nodiscard]] std::string take() { return std::move(xml_); }

private:
    std::string xml_;
};

}  // namespace

std::string escapeXmlText(std::string_view text)
{
    // One pass over the input, so the "&" of an entity just written is not escaped again: "a<b&c"
    // gives "a&lt;b&amp;c". Text that is already escaped is escaped once more.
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
        default:
            escaped += character;
        }
    }
    return escaped;
}

std::string escapeXmlAttribute(std::string_view text)
{
    std::string escaped;
    // The entities from the first step contain no quote, so the second step cannot damage them.
    // Both branches are views because the conditional needs one type; the view of the loop
    // variable is used up within its own iteration.
    for (const char character : escapeXmlText(text))
        escaped += character == '"' ? std::string_view("&quot;") : std::string_view(&character, 1);
    return escaped;
}

std::string registrationMessageXml(const RegistrationMessage& message)
{
    MessageWriter xml;
    xml.line(R"(<?xml version="1.0" encoding="windows-1251"?>)");
    xml.line("<registration-request>");
    xml.line(formatText(R"(<request-type type="%s"/>)", message.type));
    xml.element(2, "unix-login", message.login);
    for (const MessageSignature& signature : message.signatures) {
        xml.line("  <signature>");
        xml.element(4, "uid", signature.uid);
        xml.element(4, "unique-name", signature.uniqueName);
        xml.line(formatText(R"(    <file name="%s"/>)", escapeXmlAttribute(signature.fileName)));
        xml.element(4, "block-word", signature.blockWord);
        xml.element(4, "job", signature.job);
        // The literal passes through _win so that its bytes are in the encoding that the first
        // line of the message declares.
        xml.line("    " + ("<!-- Паспортные данные-->"_win).bytes());
        xml.element(4, "sub-unit-code", signature.subUnitCode);
        xml.element(4, "passport-num", signature.passportNumber);
        xml.element(4, "issued", signature.issued);
        xml.element(4, "issue-date", signature.issueDate);
        xml.element(4, "note", signature.note);
        xml.line("  </signature>");
    }
    for (const MessageOrganisation& organisation : message.organisations) {
        xml.line("  <organization>");
        xml.element(4, "account", organisation.account);
        xml.element(4, "full-name", organisation.fullName);
        xml.line(formatText("    <sign-count>%d</sign-count>", organisation.signCount));
        xml.element(4, "juridical-address", organisation.juridicalAddress);
        xml.element(4, "destination", organisation.destination);
        xml.element(4, "org-reg", organisation.orgReg);
        xml.element(4, "phone", organisation.phone);
        xml.element(4, "fax", organisation.fax);
        xml.element(4, "mail", organisation.mail);
        xml.element(4, "comment", organisation.comment);
        xml.element(4, "org-reg-doc", organisation.orgReg);
        xml.element(4, "location", organisation.destination);
        xml.line("    <signature-conformity>");
        // The file name links a role to the signature above that has the same one. Both places
        // escape it the same way, so equal names stay equal in the message; nothing here checks
        // that such a signature exists.
        for (const MessageRole& role : organisation.roles)
            xml.line(
                formatText(R"(      <sign num="%d" filename="%s"/>)", role.num, escapeXmlAttribute(role.fileName)));
        xml.line("    </signature-conformity>");
        xml.line("  </organization>");
    }
    xml.line("</registration-request>");
    return xml.take();
}

std::string registrationRequestXml(const RegistrationRequest& request)
{
    const RequestedSignature& signature = request.signature;
    // Members not named here keep their defaults, and that shows in the output: job is absent and
    // takes the short empty form, while blockWord is present but empty and gets a pair of tags.
    // The organisation's account, addresses and phones are absent too, and its sign-count is the
    // default 2.
    RegistrationMessage message{
        .type = request.type,
        .login = request.login.empty() ? "aaa"_win : request.login,
        .signatures = {{.uid = signature.uid,
                        .uniqueName = signature.uniqueName,
                        .fileName = signature.fileName,
                        .blockWord = WinText(),
                        .subUnitCode = signature.subUnitCode,
                        .passportNumber = signature.passportNumber,
                        .issued = signature.issued,
                        .issueDate = signature.issueDate,
                        .note = signature.note}},
        .organisations = {{.fullName = request.organization,
                           .roles = {{.num = request.signNumber, .fileName = signature.fileName}}}},
    };
    return registrationMessageXml(message);
}

std::optional<std::string> registrationLetter(std::string_view message, std::span<const LetterAttachment> requests,
                                              std::string_view dosComment)
{
    // The message is listed under the same constant that names its encoded block below, and the
    // requests follow in the order in which they are encoded.
    std::string header = formatText("@-ZBR_ADM\n*%s 0\n", kMessageName);
    for (const LetterAttachment& request : requests)
        header += formatText("# %s 0\n", request.name);
    header += formatText(";%s\n", dosComment);
    core::MemoryDevice letter(std::move(header));
    // The encoder writes at the current position, so the device is moved behind the header first;
    // otherwise the encoded message could overwrite it.
    letter.seek(0, core::Whence::End);
    if (!core::uu_encodeBytes(letter, message, kMessageName))
        return std::nullopt;
    for (const LetterAttachment& request : requests)
        if (!core::uu_encodeBytes(letter, request.bytes, request.name))
            return std::nullopt;
    // Converted once, when header and encoded blocks are complete. The message's own CR LF line
    // ends are inside the encoding by now and are not touched.
    return inTextMode(letter.bytes());
}

std::optional<std::string> requestLetter(std::string_view message, std::string_view requestName,
                                         std::string_view request, std::string_view dosComment)
{
    // Copies the name and the bytes into a local object; the span over it has to last just for the
    // call below.
    const LetterAttachment attachment{std::string(requestName), std::string(request)};
    return registrationLetter(message, std::span(&attachment, 1), dosComment);
}

}  // namespace providers
