#include "enrol/reply/answer_trust.h"

#include "account/user.h"
#include "platform/certs/carrier.h"
#include "platform/certs/engine.h"
#include "platform/certs/trust.h"

namespace enrolreply {
namespace {

using platform::certs::Certificate;
using platform::certs::Code;
using platform::certs::Trust;

std::optional<std::vector<Certificate>> readAll(const std::vector<std::string>& files)
{
    std::vector<Certificate> certificates;
    for (const std::string& file : files) {
        auto certificate = Certificate::readFile(file);
        if (!certificate)
            return std::nullopt;
        certificates.push_back(std::move(certificate).value());
    }
    return certificates;
}

/// Adds the authorities of every carrier; true when any has some.
bool addCarriers(Trust& trust, const std::vector<std::string>& carriers)
{
    bool trustsAny = false;
    for (const std::string& carrierPath : carriers) {
        const std::string carrier = account::remakePath(carrierPath);
        const std::string folder = platform::certs::authorityFolder(carrier);
        if (platform::certs::certificatesIn(folder).empty())
            continue;
        // A carrier that trusts someone counts even when it cannot be read now: no answer may then pass unchecked.
        trustsAny = true;
        const std::string revoked = platform::certs::revocationFolder(carrier);
        if (Trust().addRevocationLists(revoked) != Code::Ok)
            continue;  // an authority without its list would vouch for what it revoked
        if (trust.addAuthorities(folder) == Code::Ok)
            static_cast<void>(trust.addRevocationLists(revoked));
    }
    return trustsAny;
}

/// Whether the authority stands in the chain that issued the bank's certificate, helped by the answer's others.
bool issuedBank(const Certificate& authority, const std::vector<Certificate>& authorities, const Certificate& bank)
{
    if (authority == bank)
        return false;
    Trust trust;
    trust.addAuthority(authority);
    for (const Certificate& other : authorities)
        if (!(other == authority))
            trust.addKnownCertificate(other);
    return trust.check(bank) == Code::Ok;
}

/// The authorities of the answer that issued the bank's installed certificate; true when one is installed.
bool addBankIssuers(Trust& trust, const std::vector<Certificate>& authorities, std::string_view bankCertificate)
{
    if (bankCertificate.empty())
        return false;
    const auto bank = Certificate::readFile(account::remakePath(bankCertificate));
    if (!bank)
        return false;
    for (const Certificate& authority : authorities)
        if (issuedBank(authority, authorities, *bank))
            trust.addAuthority(authority);
    return true;
}

bool authoritiesHold(const std::vector<Certificate>& authorities, const InstalledTrust& installed, bool answerFromBank)
{
    Trust trust;
    const bool carriers = addCarriers(trust, installed.carriers);
    const bool bank = addBankIssuers(trust, authorities, installed.bankCertificate);
    if (!carriers && !bank)
        return answerFromBank;

    // A new authority may come with those between it and the installed ones.
    for (const Certificate& authority : authorities)
        trust.addKnownCertificate(authority);
    for (const Certificate& authority : authorities)
        if (trust.check(authority) != Code::Ok)
            return false;
    return true;
}

}  // namespace

Vouching checkAnswerTrust(const std::vector<std::string>& authorityFiles, const InstalledTrust& installed,
                          bool answerFromBank, const std::vector<std::string>& certificateFiles)
{
    if (platform::certs::startEngine() != Code::Ok)
        return Vouching::AuthorityRefused;
    const auto authorities = readAll(authorityFiles);
    if (!authorities || authorities->empty() || !authoritiesHold(*authorities, installed, answerFromBank))
        return Vouching::AuthorityRefused;

    Trust answer;
    for (const Certificate& authority : *authorities)
        answer.addAuthority(authority);
    const auto certificates = readAll(certificateFiles);
    if (!certificates)
        return Vouching::CertificateRefused;
    for (const Certificate& certificate : *certificates)
        if (answer.check(certificate) != Code::Ok)
            return Vouching::CertificateRefused;
    return Vouching::Held;
}

}  // namespace enrolreply
