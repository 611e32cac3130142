#include "enrol/reply/answer_trust.h"

#include "account/user.h"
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

bool authoritiesHold(const std::vector<Certificate>& authorities, std::string_view carrierPath)
{
    const std::string carrier = account::remakePath(carrierPath);
    if (platform::certs::certificatesIn(platform::certs::authorityFolder(carrier)).empty())
        return true;
    auto installed = Trust::ofCarrier(carrier);
    if (!installed)
        return false;
    // A new authority may come with those between it and the installed ones.
    for (const Certificate& authority : authorities)
        installed->addKnownCertificate(authority);
    for (const Certificate& authority : authorities)
        if (installed->check(authority) != Code::Ok)
            return false;
    return true;
}

}  // namespace

Vouching checkAnswerTrust(const std::vector<std::string>& authorityFiles, std::string_view carrierPath,
                          const std::vector<std::string>& certificateFiles)
{
    if (platform::certs::startEngine() != Code::Ok)
        return Vouching::AuthorityRefused;
    const auto authorities = readAll(authorityFiles);
    if (!authorities || authorities->empty() || !authoritiesHold(*authorities, carrierPath))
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
