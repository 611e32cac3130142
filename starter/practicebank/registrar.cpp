#include "starter/practicebank/registrar.h"

#include "comm/parcel/parcel.h"
#include "platform/os/encoding.h"
#include "platform/os/format_text.h"
#include "starter/practiceca/practice_authority.h"
#include "starter/practiceca/registration_answer.h"

#include <algorithm>

namespace practicebank {
namespace {

using namespace platform::certs;
using parcel::Failure;
using starter::AnswerType;

constexpr std::string_view kAddCertificates = "ADD_CERTIFICATE_REQ";
constexpr std::string_view kCipherSwitch = "CHANGE_CIPHER_SYSTEM";
constexpr std::string_view kNewOrganisation = "NEW_REGISTRATION_REQ";
constexpr std::string_view kOlderForm = "";  ///< the older letter names no type

// The practice authority runs unattended, like the bank.
constexpr std::string_view kAuthorityPassword = "";

std::string helpPage(std::string_view title, std::string_view text)
{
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
    return {.type = static_cast<int>(type),
            .comment = std::string(comment),
            .content = std::move(*content),
            .receiptId = letter.receiptId};
}

}  // namespace

std::vector<Answer> Registrar::answer(const Document& letter)
{
    const auto request = readRegistrationLetter(letter.content);
    const bool older = letter.type == kClassicRegistrationType;
    if (!request || (older ? request->type != kOlderForm
                           : request->type != kAddCertificates && request->type != kCipherSwitch &&
                                 request->type != kNewOrganisation))
        return {};
    const std::vector<Issued> issued = issue(*request);
    if (issued.empty())
        return {};

    const auto certificateOf = [](const Issued& key, std::size_t number, int role) {
        return starter::AnswerCertificate{.name = key.name,
                                          .entry = formatText("sign%d.pem", number + 1),
                                          .type = role,
                                          .pem = key.certificate.pem()};
    };
    const std::string authority = authorityPem_;
    std::vector<Answer> answers;
    if (request->type == kAddCertificates) {
        for (std::size_t i = 0; i < issued.size(); ++i) {
            const starter::RegistrationAnswer answer{
                .helpPage = helpPage("Сертификат открытого ключа подписи",
                                     "Банк выдал сертификат вашего ключа. Установите его кнопкой "
                                     "«Установить сертификат»."),
                .certificates = {certificateOf(issued[i], i, request->roleOf(issued[i].file))},
                .authorities = {authority}};
            answers.push_back(answerOf(AnswerType::UserCertificate,
                                       formatText("Сертификат ключа %s"_dos, issued[i].name), answer, letter));
        }
        return answers;
    }

    const std::vector<const RequestedOrganisation*> organisations = [&] {
        std::vector<const RequestedOrganisation*> all;
        for (const RequestedOrganisation& organisation : request->organisations)
            all.push_back(&organisation);
        // The wizard's letter is for one organisation; a cipher switch needs none.
        if (!older && !all.empty())
            all.resize(1);
        return all;
    }();

    if (request->type == kCipherSwitch) {
        starter::RegistrationAnswer answer{
            .helpPage = helpPage("Данные для перехода на новую систему шифрования",
                                 "Установите сертификаты ваших ключей, затем сообщите банку о готовности "
                                 "к подключению."),
            .bankCertificate = seal_.certificate().pem(),
            .authorities = {authority}};
        for (std::size_t i = 0; i < issued.size(); ++i)
            answer.certificates.push_back(certificateOf(issued[i], i, request->roleOf(issued[i].file)));
        answers.push_back(answerOf(AnswerType::CipherSwitchData, "Данные для перехода на новую систему шифрования"_dos,
                                   answer, letter));
        return answers;
    }

    for (const RequestedOrganisation* organisation : organisations) {
        starter::RegistrationAnswer answer{
            .helpPage = helpPage("Данные для подключения новой организации",
                                 "Установите сертификаты ваших ключей, затем выполните процедуру подключения."),
            .bankCertificate = seal_.certificate().pem(),
            .authorities = {authority},
            .settings = starter::organisationSettingsFile(
                {organisation->name, settings_.clientInn},
                formatText("\r\n[Account]\r\nACC_PLAT = %s\r\n", organisation->account))};
        for (std::size_t i = 0; i < issued.size(); ++i) {
            const auto role =
                std::ranges::find(organisation->roles, issued[i].file, &RequestedOrganisation::Role::file);
            if (role != organisation->roles.end() || !older)
                answer.certificates.push_back(
                    certificateOf(issued[i], i, role == organisation->roles.end() ? 0 : role->number));
        }
        if (!answer.certificates.empty())
            answers.push_back(answerOf(AnswerType::NewOrganisationData,
                                       formatText("Данные для подключения: %s"_dos, organisation->name), answer,
                                       letter));
    }
    return answers;
}

std::vector<Registrar::Issued> Registrar::issue(const RegistrationRequest& request)
{
    Outcome<starter::PracticeAuthority> authority =
        starter::PracticeAuthority::open(settings_.authority, kAuthorityPassword);
    if (!authority)
        throw Failure("cannot open the practice authority in " + settings_.authority);
    authorityPem_ = authority->certificate().pem();

    std::vector<Issued> issued;
    for (const RequestedSignature& signature : request.signatures) {
        if (signature.request.empty())
            continue;
        Outcome<Certificate> certificate = authority->issue(signature.request);
        if (!certificate)
            continue;
        seal_.addClient(*certificate);
        // The bank knows a signer by the name that its certificate gives.
        settings_.addSigner(WIN2DOS(certificate->record().subject.commonName));
        issued.push_back({signature.name, signature.file, std::move(*certificate)});
    }
    return issued;
}

Answer Registrar::switchSignal(std::string_view host, int port) const
{
    return {.type = static_cast<int>(AnswerType::CipherSwitchSignal),
            .comment = "Сигнал перехода на новую систему шифрования"_dos,
            .content = starter::writeSwitchSignal({std::string(host), port, settings_.name})};
}

Answer Registrar::bankCertificateUpdate()
{
    Outcome<starter::PracticeAuthority> authority =
        starter::PracticeAuthority::open(settings_.authority, kAuthorityPassword);
    if (!authority)
        throw Failure("cannot open the practice authority in " + settings_.authority);
    const Outcome<Keys> keys = Keys::load(settings_.secretKeys, {});
    const auto key = keys ? keys->keyOf(seal_.certificate()) : std::nullopt;
    if (!key)
        throw Failure("cannot read the bank's key");

    Subject subject;
    subject.country = "RU"_win;
    subject.commonName = DOS2WIN(settings_.name);
    const Outcome<std::string> request = makeRequest(*keys, subject, key->name);
    Outcome<Certificate> renewed = request ? authority->issue(*request) : Outcome<Certificate>(request.code());
    if (!renewed)
        throw Failure("the authority does not certify the bank's key");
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
    reply.receiptId = readiness.receiptId;
    return reply;
}

}  // namespace practicebank
