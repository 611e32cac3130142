/*
 * Plays the bank's registration desk: it has the practice authority certify the keys that a
 * client's letter brings, and writes the answers that carry the certificates. Registrar::answer()
 * reads the letter, issues what it can, makes each new certificate known to the seal and the
 * settings, and collects the results in a Sheet, from which one of three builders makes the
 * answers. The bank's own certificate is renewed in two calls: bankCertificateUpdate() issues it
 * and writes the message, and replaceBankCertificate() puts it to use, so that the message can
 * still go out under the old one.
 */
#include "starter/practicebank/registrar.h"

#include "comm/parcel/parcel.h"
#include "platform/os/encoding.h"
#include "platform/os/format_text.h"
#include "starter/practicebank/registration_request.h"
#include "starter/practiceca/practice_authority.h"
#include "starter/practiceca/registration_answer.h"

#include <algorithm>

namespace practicebank {
namespace {

using namespace platform::certs;
using parcel::Failure;
using starter::AnswerType;

// The type in the letter picks the builder: the first leads to userCertificates(), the second to
// cipherSwitchData(), and what remains to newOrganisations().
constexpr std::string_view kAddCertificates = "ADD_CERTIFICATE_REQ";
constexpr std::string_view kCipherSwitch = "CHANGE_CIPHER_SYSTEM";
constexpr std::string_view kNewOrganisation = "NEW_REGISTRATION_REQ";
constexpr std::string_view kOlderForm = "";  ///< the older letter names no type

// The practice authority runs unattended, like the bank.
constexpr std::string_view kAuthorityPassword = "";

std::string helpPage(std::string_view title, std::string_view text)
{
    // The page is windows-1251, as its charset says, so the UTF-8 literals of the callers are
    // converted first. Both texts go into the markup unescaped and must not contain characters
    // that HTML reads as its own.
    return formatText(
               "<html><head><meta charset=\"windows-1251\"></head><body><h3>%s</h3><p>%s</p></body></html>\r\n"_win,
               platform::winFromUtf8(title), platform::winFromUtf8(text))
        .bytes();
}

Answer answerOf(AnswerType type, std::string_view comment, const starter::RegistrationAnswer& answer,
                const Document& letter)
{
    auto content = starter::writeRegistrationAnswer(answer);
    if (!content)
        throw Failure("cannot write a registration answer");
    // The letter's receiptId ties the answer to the letter, however many answers one letter gets.
    return {.type = static_cast<int>(type),
            .comment = std::string(comment),
            .content = std::move(*content),
            .receiptId = letter.receiptId};
}

bool answerable(const RegistrationRequest& request, int letterType)
{
    // The letter's type and the type named inside it must agree. A classic letter that names one
    // of the three newer types gets no answer, and neither does a newer letter without one of
    // them.
    if (letterType == kClassicRegistrationType)
        return request.type == kOlderForm;
    return request.type == kAddCertificates || request.type == kCipherSwitch || request.type == kNewOrganisation;
}

std::optional<starter::PracticeAuthority> openAuthority(const Settings& settings)
{
    Outcome<starter::PracticeAuthority> authority =
        starter::PracticeAuthority::open(settings.authority, kAuthorityPassword);
    // The reason of a failure is dropped here. Registrar::answer() then stays silent, while
    // bankCertificateUpdate() throws.
    return authority ? std::optional(std::move(*authority)) : std::nullopt;
}

/// Whether the authority may certify the request: the bank records the common name as a signer's line of bank.ini,
/// and would know no signer by a name whose line breaks were lost there.
bool certifiable(std::string_view request)
{
    const auto record = readRequest(request);
    const std::string& name = record ? record->subject.commonName.bytes() : std::string();
    // A request that could not be read arrives here with an empty name and is refused as well. The
    // bytes are compared as unsigned, since a Cyrillic letter such as 0xC0 would be negative as a
    // signed char and pass for a control character.
    return !name.empty() && std::ranges::none_of(name, [](unsigned char c) { return c < ' '; });
}

// One certified key of a letter. `file` is what the roles in the letter refer to, and `entry` is
// the name under which the answers carry the certificate.
struct Issued {
    std::string name;   ///< of the signature
    std::string file;   ///< of its request in the letter
    std::string entry;  ///< of its certificate in the answers
    Certificate certificate;

    // The role is a parameter because the same certificate can have a different one in each
    // organisation.
    [[nodiscard]] starter::AnswerCertificate inAnswer(int role) const
    {
        return {.name = name, .entry = entry, .type = role, .pem = certificate.pem()};
    }
};

/// What goes into every answer to one letter.
struct Sheet {
    // The letter and the request are held by reference, so a Sheet must not outlive the call of
    // Registrar::answer() that made it.
    const Document& letter;
    const RegistrationRequest& request;
    std::vector<Issued> issued;
    std::string authority;
    std::string bank;
};

std::vector<Answer> userCertificates(const Sheet& sheet)
{
    std::vector<Answer> answers;
    // One answer for each key: two certified keys give two messages, each with a single
    // certificate and the authority's, but without the bank's.
    for (const Issued& key : sheet.issued) {
        const starter::RegistrationAnswer answer{
            .helpPage = helpPage("Сертификат открытого ключа подписи",
                                 "Банк выдал сертификат вашего ключа. Установите его кнопкой «Установить сертификат»."),
            .certificates = {key.inAnswer(sheet.request.roleOf(key.file))},
            .authorities = {sheet.authority}};
        answers.push_back(answerOf(AnswerType::UserCertificate, formatText("Сертификат ключа %s"_dos, key.name), answer,
                                   sheet.letter));
    }
    return answers;
}

Answer cipherSwitchData(const Sheet& sheet)
{
    starter::RegistrationAnswer answer{
        .helpPage = helpPage("Данные для перехода на новую систему шифрования",
                             "Установите сертификаты ваших ключей, затем сообщите банку о готовности к подключению."),
        .bankCertificate = sheet.bank,
        .authorities = {sheet.authority}};
    // Here the certificates go together in one answer, beside the bank's own, which the client is
    // also given for the switch.
    for (const Issued& key : sheet.issued)
        answer.certificates.push_back(key.inAnswer(sheet.request.roleOf(key.file)));
    return answerOf(AnswerType::CipherSwitchData, "Данные для перехода на новую систему шифрования"_dos, answer,
                    sheet.letter);
}

/// The wizard's letter is for one organisation and all its keys; the older one for each of its organisations with
/// the keys that its roles name.
std::vector<Answer> newOrganisations(const Sheet& sheet, std::string_view inn, bool older)
{
    std::vector<Answer> answers;
    for (const RequestedOrganisation& organisation : sheet.request.organisations) {
        starter::RegistrationAnswer answer{
            .helpPage = helpPage("Данные для подключения новой организации",
                                 "Установите сертификаты ваших ключей, затем выполните процедуру подключения."),
            .bankCertificate = sheet.bank,
            .authorities = {sheet.authority},
            .settings = starter::organisationSettingsFile(
                {organisation.name, std::string(inn)},
                formatText("\r\n[Account]\r\nACC_PLAT = %s\r\n", organisation.account))};
        // Take keys a and b and an organisation whose roles name just a, with number 1. The older
        // letter gives a with role 1 and leaves b out; the wizard's gives a with role 1 and b with
        // role 0.
        for (const Issued& key : sheet.issued) {
            const auto role = std::ranges::find(organisation.roles, key.file, &RequestedOrganisation::Role::file);
            if (role != organisation.roles.end())
                answer.certificates.push_back(key.inAnswer(role->number));
            else if (!older)
                answer.certificates.push_back(key.inAnswer(0));
        }
        // In an older letter an organisation may name none of the certified keys, and then it gets
        // no answer. A wizard's letter always passes, since an empty `issued` never gets this far.
        if (!answer.certificates.empty())
            answers.push_back(answerOf(AnswerType::NewOrganisationData,
                                       formatText("Данные для подключения: %s"_dos, organisation.name), answer,
                                       sheet.letter));
        // The wizard's answer already holds every key, so further organisations are not looked at.
        if (!older)
            break;
    }
    return answers;
}

}  // namespace

std::vector<Answer> Registrar::answer(const Document& letter)
{
    const auto request = readRegistrationLetter(letter.content);
    // An empty list means that the letter gets no answer from here; a letter that cannot be read
    // is not an error.
    if (!request || !answerable(*request, letter.type))
        return {};
    auto authority = openAuthority(settings_);
    if (!authority)
        return {};

    Sheet sheet{letter, *request, {}, authority->certificate().pem(), seal_.certificate().pem()};
    for (const RequestedSignature& signature : request->signatures) {
        Outcome<Certificate> certificate = certifiable(signature.request) ? authority->issue(signature.request)
                                                                          : Outcome<Certificate>(Code::BadSubject);
        // A refused key does not stop the others; it is simply missing from the answers.
        if (!certificate)
            continue;
        // Comes before addSigner() because it throws when the certificate cannot be kept or does
        // not check out: no signer is then recorded for it, and the letter gets no answers.
        seal_.addClient(*certificate);
        // The bank knows a signer by the name that its certificate gives.
        settings_.addSigner(WIN2DOS(certificate->record().subject.commonName));
        // Last in the loop, as it moves the certificate away. The entries are numbered by what was
        // issued, not by place in the letter: if the second of three keys is refused, the others
        // become sign1.pem and sign2.pem.
        sheet.issued.push_back({signature.name, signature.file, formatText("sign%d.pem", sheet.issued.size() + 1),
                                std::move(*certificate)});
    }
    if (sheet.issued.empty())
        return {};
    if (request->type == kAddCertificates)
        return userCertificates(sheet);
    if (request->type == kCipherSwitch)
        return {cipherSwitchData(sheet)};
    return newOrganisations(sheet, settings_.clientInn, letter.type == kClassicRegistrationType);
}

Answer Registrar::switchSignal(std::string_view host, int port) const
{
    // It answers no letter, so receiptId stays empty and the message gets one of its own.
    return {.type = static_cast<int>(AnswerType::CipherSwitchSignal),
            .comment = "Сигнал перехода на новую систему шифрования"_dos,
            .content = starter::writeSwitchSignal({std::string(host), port, settings_.name})};
}

Answer Registrar::bankCertificateUpdate()
{
    auto authority = openAuthority(settings_);
    if (!authority)
        throw Failure("cannot open the practice authority in " + settings_.authority);
    const Outcome<Keys> keys = Keys::load(settings_.secretKeys, {});
    // The key is looked up through the certificate in use, so the new one is for the same key, as
    // CertificateSeal::replaceCertificate() demands.
    const auto key = keys ? keys->keyOf(seal_.certificate()) : std::nullopt;
    if (!key)
        throw Failure("cannot read the bank's key");

    Subject subject;
    subject.country = "RU"_win;
    // The settings keep the bank's name in cp866, the certificate's subject is windows-1251.
    subject.commonName = DOS2WIN(settings_.name);
    const Outcome<std::string> request = makeRequest(*keys, subject, key->name);
    Outcome<Certificate> renewed = request ? authority->issue(*request) : Outcome<Certificate>(request.code());
    if (!renewed)
        throw Failure("the authority does not certify the bank's key");
    // Held until replaceBankCertificate() takes it. The seal still signs with the old certificate,
    // and another renewal before that call would replace this one.
    renewed_ = std::move(*renewed);

    const starter::RegistrationAnswer answer{
        .helpPage = helpPage("Новый сертификат банка", "Банк сменил сертификат. Установите его."),
        .bankCertificate = renewed_->pem(),
        .authorities = {authority->certificate().pem()},
        .withLetter = false};
    auto content = starter::writeRegistrationAnswer(answer);
    if (!content)
        throw Failure("cannot write a registration answer");
    return {.type = static_cast<int>(AnswerType::BankCertificateUpdate),
            .comment = "Новый сертификат банка"_dos,
            .content = std::move(*content)};
}

void Registrar::replaceBankCertificate()
{
    // The exchange empties renewed_, so a second call does nothing, as does a call without a
    // renewal before it. Call it once the update message has been signed, or that message would
    // already carry the new certificate.
    if (renewed_)
        seal_.replaceCertificate(*std::exchange(renewed_, std::nullopt));
}

Answer readinessReply(const Document& readiness, std::string_view bankName)
{
    Answer reply = letter("Готовность к подключению"_dos,
                          formatText("Банк получил ваше сообщение о готовности к переходу на новую систему "
                                     "шифрования.\nСигнал перехода придет отдельным сообщением.\n\n%s\n"_dos,
                                     bankName),
                          bankName);
    // letter() leaves this empty; with it the reply belongs to the client's readiness message. The
    // switch signal that the text promises is not made here but by switchSignal().
    reply.receiptId = readiness.receiptId;
    return reply;
}

}  // namespace practicebank
