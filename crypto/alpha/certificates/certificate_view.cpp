/*
 * Turns a certificate record into texts for display. viewOf gives name lines, text lines and a
 * list of described parameters, while fieldsOf gives a flat table of the subject and the main data
 * under fixed names. Name lines, parameters and table rows are left out when empty, so a reader
 * has to go by their key or description and not by position.
 */
#include "crypto/alpha/certificates/certificate_view.h"

namespace sealalpha {
namespace {

using platform::certs::NameRecord;

std::vector<WinText> linesOf(const NameRecord& name)
{
    // The order of this table is the order of the lines. With only an organization "A" and a
    // common name "B" the result is "O=A", "CN=B".
    const std::pair<const char*, const WinText*> fields[] = {
        {"C", &name.country},
        {"SP", &name.stateOrProvince},
        {"L", &name.locality},
        {"O", &name.organization},
        {"OU", &name.organizationalUnit},
        {"T", &name.title},
        {"CN", &name.commonName},
        {"EA", &name.email},
    };
    std::vector<WinText> lines;
    for (const auto& [key, value] : fields) {
        if (!value->empty())
            lines.push_back(WinText::fromBytes(std::string(key) + "=") + *value);
    }
    return lines;
}

WinText joined(const std::vector<WinText>& lines)
{
    WinText text;
    // An empty text marks the first line, which gets no line feed before it: "C=RU" and "O=A"
    // become "C=RU\nO=A". This works because each line from linesOf holds at least its key and
    // "=". No lines give an empty text.
    for (const WinText& line : lines)
        text += (text.empty() ? WinText() : "\n"_win) + line;
    return text;
}

}  // namespace

CertificateView viewOf(const platform::certs::CertificateRecord& record)
{
    CertificateView view{linesOf(record.subject),       linesOf(record.issuer),       {},
                         record.notBefore + " GMT"_win, record.notAfter + " GMT"_win, {}};
    // A view into the record, so cutting lines off its front leaves the record as it was.
    std::string_view text = record.text.bytes();
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        view.text.push_back(WinText::fromBytes(text.substr(0, end)));
        text.remove_prefix(end + 1);
    }
    // Built after `view`, whose name lines it joins. The dates come from the record without the
    // added " GMT", as their descriptions name it already.
    const std::pair<WinText, WinText> parameters[] = {
        {"Версия"_win, record.version},
        {"Серийный номер"_win, record.serialNumber},
        {"Время (по GMT) начала периода действия"_win, record.notBefore},
        {"Время (по GMT) конца периода действия"_win, record.notAfter},
        {"Сертификационный авторитет"_win, joined(view.issuer)},
        {"Владелец сертификата"_win, joined(view.subject)},
        {"Публичный ключ"_win, record.publicKey},
        {"Сигнатура"_win, record.signature},
    };
    for (const auto& [description, value] : parameters) {
        // This also drops the issuer or subject when none of its name fields is filled.
        if (!value.empty())
            view.parameters.push_back({description, value});
    }
    return view;
}

std::vector<contracts::CertificateField> fieldsOf(const platform::certs::CertificateRecord& record)
{
    const NameRecord& subject = record.subject;
    // The names come from the subject alone; the issuer is not in this table. The rows point into
    // `record` and are used only within this call.
    const std::tuple<const char*, WinText, const WinText*> rows[] = {
        {"Version", "Версия формата"_win, &record.version},
        {"SerialNumber", "Серийный номер"_win, &record.serialNumber},
        {"NotBefore", "Время начала периода действия"_win, &record.notBefore},
        {"NotAfter", "Время конца периода действия"_win, &record.notAfter},
        {"Country", "Страна"_win, &subject.country},
        {"StateOrP", "Область(Район)"_win, &subject.stateOrProvince},
        {"Locality", "Город"_win, &subject.locality},
        {"Organization", "Наименование организации"_win, &subject.organization},
        {"OrgUnit", "Подразделение"_win, &subject.organizationalUnit},
        {"Title", "Должность"_win, &subject.title},
        {"CommonName", "Полное имя владельца"_win, &subject.commonName},
        {"Email", "E-Mail"_win, &subject.email},
    };
    std::vector<contracts::CertificateField> fields;
    for (const auto& [name, description, value] : rows) {
        if (!value->empty())
            fields.push_back({name, *value, description});
    }
    return fields;
}

}  // namespace sealalpha
