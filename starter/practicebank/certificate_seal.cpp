#include "starter/practicebank/certificate_seal.h"

#include "comm/parcel/parcel.h"
#include "platform/os/encoding.h"
#include "platform/os/format_text.h"

#include <algorithm>

namespace practicebank {
namespace {

namespace certs = platform::certs;
using parcel::Failure;

template <class T>
T required(certs::Outcome<T> outcome, const std::string& what)
{
    if (!outcome)
        throw Failure(formatText("cannot %s (code %d)", what, certs::number(outcome.code())));
    return std::move(*outcome);
}

}  // namespace

CertificateSeal::CertificateSeal(const Settings& settings)
    : settings_(settings), keys_(required(certs::Keys::load(settings.secretKeys, {}), "read the bank's key")),
      certificate_(required(certs::Certificate::readFile(settings.secretKeys + "cert.pem"), "read the bank's certificate"))
{
    if (trust_.addAuthorities(settings.secretKeys + "ca") != certs::Code::Ok)
        throw Failure("cannot read the authority");
    for (const std::string& file : certs::certificateFiles(settings.publicKeys)) {
        auto client = required(certs::Certificate::readFile(file), "read a client's certificate");
        trust_.addKnownCertificate(client);
        clients_.push_back(std::move(client));
    }
}

std::optional<Opened> CertificateSeal::open(std::string_view message)
{
    const auto plain = certs::decrypt(message, keys_);
    if (!plain)
        return std::nullopt;
    const certs::Verification verification = certs::verify(*plain, trust_);
    if (verification.code != certs::Code::Ok && verification.code != certs::Code::NotSigned)
        return std::nullopt;
    std::vector<std::string> good;
    for (const certs::SignerCheck& signer : verification.signers) {
        if (signer.state == certs::SignerState::Valid)
            good.push_back(WIN2DOS(signer.certificate->record().subject.commonName));
    }
    Opened opened{withoutSendNumber(verification.content)};
    std::ranges::copy_if(settings_.signers, std::back_inserter(opened.signers),
                         [&good](const std::string& name) { return std::ranges::count(good, name) > 0; });
    return opened;
}

std::string CertificateSeal::sign(std::string_view bytes)
{
    return required(certs::sign(bytes, keys_, certificate_), "sign with the bank's key");
}

std::string CertificateSeal::encrypt(std::string_view bytes)
{
    certs::Recipients recipients;
    for (const certs::Certificate& client : clients_) {
        if (recipients.add(client, trust_) != certs::Code::Ok)
            throw Failure("cannot encrypt for a client's certificate");
    }
    return required(recipients.encrypt(bytes), "encrypt for the client");
}

// The certificate modules sign a document as a whole.
std::string CertificateSeal::acceptanceRequest(std::string_view typeName, std::string_view document)
{
    return formatText("%s\n%s", typeName, sign(document));
}

}  // namespace practicebank
