#include "starter/practicebank/registration_request.h"

#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "platform/os/encoding.h"

#include <QXmlStreamReader>

namespace practicebank {
namespace {

constexpr std::string_view kBody = "letter.msg";

/// The names of the request are cp866 like all the bank keeps; file names stay the bytes they came as.
std::string dosOf(const QString& text)
{
    return platform::dosFromUtf8(text.toUtf8().toStdString());
}

std::string winOf(const QString& text)
{
    return platform::winFromUtf8(text.toUtf8().toStdString()).bytes();
}

/// The client writes owner and organisation names as they were typed, so an ampersand of "Рога & Копыта" comes bare;
/// the bank reads it as the character it is.
std::string bareAmpersandsEscaped(std::string_view xml)
{
    std::string escaped;
    for (std::size_t i = 0; i < xml.size(); ++i) {
        escaped += xml[i];
        if (xml[i] != '&')
            continue;
        const std::size_t end = xml.find_first_of("; \t\r\n<>&", i + 1);
        const bool reference = end != xml.npos && xml[end] == ';' && end > i + 1;
        if (!reference)
            escaped += "amp;";
    }
    return escaped;
}

/// Walks the request element by element; any element it does not know is passed over whole.
class XmlWalk {
public:
    explicit XmlWalk(std::string_view xml)
        : reader_(QString::fromUtf8(platform::toUtf8(WinText::fromBytes(bareAmpersandsEscaped(xml)))))
    {}

    std::optional<RegistrationRequest> read()
    {
        if (!reader_.readNextStartElement() || reader_.name() != u"registration-request")
            return std::nullopt;
        while (reader_.readNextStartElement()) {
            const auto name = reader_.name();
            if (name == u"request-type") {
                request_.type = winOf(attribute("type"));
                reader_.skipCurrentElement();
            } else if (name == u"unix-login") {
                request_.login = dosOf(reader_.readElementText());
            } else if (name == u"signature") {
                readSignature(request_.signatures.emplace_back());
            } else if (name == u"organization") {
                readOrganisation(request_.organisations.emplace_back());
            } else {
                reader_.skipCurrentElement();
            }
        }
        if (reader_.hasError())
            return std::nullopt;
        return std::move(request_);
    }

private:
    QString attribute(const char* name) const { return reader_.attributes().value(QLatin1String(name)).toString(); }

    void readSignature(RequestedSignature& signature)
    {
        while (reader_.readNextStartElement()) {
            const auto name = reader_.name();
            if (name == u"unique-name") {
                // The older form gives the name as an attribute.
                const QString id = attribute("id");
                const QString text = reader_.readElementText();
                signature.name = dosOf(text.isEmpty() ? id : text);
            } else if (name == u"file") {
                signature.file = winOf(attribute("name"));
                reader_.skipCurrentElement();
            } else {
                reader_.skipCurrentElement();
            }
        }
    }

    void readOrganisation(RequestedOrganisation& organisation)
    {
        bool accountSeen = false;
        while (reader_.readNextStartElement()) {
            const auto name = reader_.name();
            if (name == u"account") {
                const QString account = reader_.readElementText();
                if (!std::exchange(accountSeen, true))
                    organisation.account = dosOf(account);
            } else if (name == u"full-name") {
                organisation.name = dosOf(reader_.readElementText());
            } else if (name == u"signature-conformity") {
                readRoles(organisation.roles);
            } else {
                reader_.skipCurrentElement();
            }
        }
    }

    void readRoles(std::vector<RequestedOrganisation::Role>& roles)
    {
        while (reader_.readNextStartElement()) {
            if (reader_.name() == u"sign")
                roles.push_back({attribute("num").toInt(), winOf(attribute("filename"))});
            reader_.skipCurrentElement();
        }
    }

    QXmlStreamReader reader_;
    RegistrationRequest request_;
};

std::optional<std::string> entryOf(std::string_view letter, std::string_view name)
{
    // An empty name would take whatever entry comes first.
    if (name.empty())
        return std::nullopt;
    core::MemoryDevice input{std::string(letter)};
    return core::uu_decodeBytes(input, name);
}

}  // namespace

int RegistrationRequest::roleOf(std::string_view file) const
{
    for (const RequestedOrganisation& organisation : organisations) {
        for (const RequestedOrganisation::Role& role : organisation.roles) {
            if (role.file == file)
                return role.number;
        }
    }
    return 0;
}

std::optional<RegistrationRequest> readRegistrationXml(std::string_view xml)
{
    return XmlWalk(xml).read();
}

std::optional<RegistrationRequest> readRegistrationLetter(std::string_view letter)
{
    const auto body = entryOf(letter, kBody);
    auto request = body ? readRegistrationXml(*body) : std::nullopt;
    if (!request)
        return std::nullopt;
    for (RequestedSignature& signature : request->signatures) {
        // The letter names its entries in cp866, where the XML has cp1251; the name of the body is no request.
        if (signature.file == kBody)
            continue;
        auto entry = entryOf(letter, signature.file);
        if (!entry)
            entry = entryOf(letter, WIN2DOS(WinText::fromBytes(signature.file)));
        signature.request = entry.value_or("");
    }
    return request;
}

}  // namespace practicebank
