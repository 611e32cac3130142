#include "enrol/wizard/request_reader.h"

#include "enrol/wizard/data_module.h"
#include "platform/ui/text.h"

#include <QXmlStreamReader>

#include <charconv>

namespace enrolwizard {
namespace {

/// The file-name part of a name that the message carries, so that a request joins its role whatever folder the writer
/// put before it.
std::string_view entryName(std::string_view name)
{
    const std::size_t slash = name.find_last_of("\\/");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

/// The writer gives a passport without a date the date value 0, which is no date here.
std::optional<Date> issueDate(const WinText& text)
{
    const auto date = parseDate(text.bytes());
    return date == kNoDate ? std::nullopt : date;
}

int number(const WinText& text)
{
    int value = 0;
    const std::string& bytes = text.bytes();
    std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    return value;
}

/// What a tag of the message does to the tables, with the reader's events: a start, an empty, an end tag, and the
/// text of the element last opened, trimmed and with its white space made single blanks.
class RequestReader {
public:
    RequestReader(Tdm& dm, const EntryExtractor& extract) : dm_(dm), extract_(extract) {}

    void read(const QString& xml)
    {
        QXmlStreamReader reader(xml);
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                applyText();
                element_ = reader.name().toString();
                if (isEmptyTag(xml, reader.characterOffset())) {
                    emptyTag(reader.attributes());
                    reader.readNext();  // the end that the reader reports for it
                } else {
                    startTag();
                }
                break;
            case QXmlStreamReader::EndElement:
                applyText();
                endTag(reader.name());
                break;
            case QXmlStreamReader::Characters:
                text_ += reader.text();
                break;
            default:
                break;
            }
        }
        applyText();
        // A message that broke off inside an element keeps what it held.
        dm_.mdOrg.post();
        dm_.mdAcc.post();
        dm_.mdSign.post();
        dm_.mdSert.post();
    }

private:
    static bool isEmptyTag(const QString& xml, qint64 end)
    {
        return end >= 2 && end <= xml.size() && xml[end - 2] == u'/' && xml[end - 1] == u'>';
    }

    [[nodiscard]] int orgId() const
    {
        const Organisation* organisation = dm_.mdOrg.current();
        return organisation ? organisation->id : 0;
    }

    void emptyTag(const QXmlStreamAttributes& attributes)
    {
        if (element_ == u"request-type") {
            dm_.mdOrg.append();
            dm_.mdOrg.post();
        } else if (element_ == u"file") {
            attachRequest(ui::toWin(attributes.value(QStringLiteral("name"))));
        } else if (element_ == u"sign") {
            addRole(ui::toWin(attributes.value(QStringLiteral("filename"))),
                    number(ui::toWin(attributes.value(QStringLiteral("num")))));
        }
    }

    void startTag()
    {
        if (element_ == u"signature") {
            dm_.mdSign.append();
            dm_.mdSert.append();
        } else if (element_ == u"organization") {
            dm_.mdOrg.edit();
        } else if (element_ == u"account" && dm_.mdOrg.editing()) {
            dm_.mdAcc.append().orgId = orgId();
        }
    }

    void endTag(QStringView name)
    {
        if (name == u"signature" && dm_.mdSign.editing()) {
            const int signId = dm_.mdSign.current()->id;
            dm_.mdSign.post();
            if (dm_.mdSert.editing()) {
                dm_.mdSert.current()->signId = signId;
                dm_.mdSert.post();
            }
        } else if (name == u"organization") {
            dm_.mdOrg.post();
        } else if (name == u"account") {
            dm_.mdAcc.post();
        }
    }

    /// The request file of the open signature. Outside one, nothing is extracted.
    void attachRequest(const WinText& name)
    {
        if (!dm_.mdSert.editing())
            return;
        const std::string_view entry = entryName(name.bytes());
        CertificateRequest& request = *dm_.mdSert.current();
        request.pathReq = extract_(entry);
        request.addCertName = WinText::fromBytes(entry);
    }

    void addRole(const WinText& fileName, int type)
    {
        const std::string_view entry = entryName(fileName.bytes());
        for (const CertificateRequest& request : dm_.mdSert.allRows()) {
            // A request still open has no signature yet, and a role must name one.
            if (request.addCertName.bytes() != entry || request.signId == 0)
                continue;
            WinText signName;
            for (const Signature& signature : dm_.mdSign.allRows())
                if (signature.id == request.signId) {
                    signName = signature.name;
                    break;
                }
            dm_.mdSO.append({.signId = request.signId, .orgId = orgId(), .type = type, .name = signName});
            dm_.mdSO.post();
            return;
        }
    }

    /// Applies the text gathered since the last tag to the field of the element last opened, while its record is.
    void applyText()
    {
        const QString normalised = text_.simplified();
        text_.clear();
        if (normalised.isEmpty())
            return;
        const WinText value = ui::toWin(normalised);
        if (Signature* signature = dm_.mdSign.editing() ? dm_.mdSign.current() : nullptr)
            signatureText(*signature, value);
        if (CertificateRequest* request = dm_.mdSert.editing() ? dm_.mdSert.current() : nullptr)
            requestText(*request, value);
        if (Organisation* organisation = dm_.mdOrg.editing() ? dm_.mdOrg.current() : nullptr)
            organisationText(*organisation, value);
        if (Account* account = dm_.mdAcc.editing() ? dm_.mdAcc.current() : nullptr; account && element_ == u"account")
            account->account = value;
    }

    /// Which element fills which text field of a record.
    template <class Row>
    struct TextField {
        QStringView element;
        WinText Row::*field;
    };

    template <class Row, std::size_t Count>
    void setText(Row& row, const TextField<Row> (&fields)[Count], const WinText& value) const
    {
        for (const auto& [element, field] : fields)
            if (element_ == element)
                row.*field = value;
    }

    void signatureText(Signature& signature, const WinText& value) const
    {
        static constexpr TextField<Signature> kFields[] = {
            {u"uid", &Signature::uid}, {u"unique-name", &Signature::name}, {u"block-word", &Signature::blockWord}};
        setText(signature, kFields, value);
    }

    void requestText(CertificateRequest& request, const WinText& value) const
    {
        static constexpr TextField<CertificateRequest> kFields[] = {
            {u"unique-name", &CertificateRequest::commonName}, {u"job", &CertificateRequest::title},
            {u"sub-unit-code", &CertificateRequest::mSerya},   {u"passport-num", &CertificateRequest::mNumber},
            {u"issued", &CertificateRequest::mVidan},          {u"note", &CertificateRequest::mPrim},
        };
        setText(request, kFields, value);
        if (element_ == u"issue-date")
            request.mDataVid = issueDate(value);
    }

    void organisationText(Organisation& organisation, const WinText& value) const
    {
        static constexpr TextField<Organisation> kFields[] = {
            {u"full-name", &Organisation::name},   {u"juridical-address", &Organisation::address},
            {u"destination", &Organisation::dest}, {u"location", &Organisation::dest},
            {u"org-reg", &Organisation::orgReg},   {u"org-reg-doc", &Organisation::orgReg},
            {u"phone", &Organisation::telef},      {u"fax", &Organisation::fakc},
            {u"mail", &Organisation::email},       {u"comment", &Organisation::comment},
        };
        setText(organisation, kFields, value);
        if (element_ == u"sign-count")
            organisation.sign = number(value);
    }

    Tdm& dm_;
    const EntryExtractor& extract_;
    QString element_;
    QString text_;
};

}  // namespace

void readRegistrationRequest(std::string_view xml, Tdm& dm, const EntryExtractor& extract)
{
    RequestReader(dm, extract).read(ui::toQString(WinText::fromBytes(xml)));
}

}  // namespace enrolwizard
