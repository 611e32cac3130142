#include "crypto/alpha/tests/support/module_user.h"

#include "platform/certs/authority.h"
#include "platform/certs/request.h"

namespace sealalpha {

std::string ModuleUser::issueFor(const std::string& carrierPath, const WinText& password, std::string_view commonName,
                                 const platform::certs::Issue& issue)
{
    using namespace platform::certs;
    const auto keys = Keys::load(carrierPath, WIN2DOS(password));
    const auto request = makeRequest(*keys, test::subjectNamed(commonName));
    const auto certificate = issueCertificate(*request, pki.authority().keys(), pki.authority().certificate(), issue);
    if (!certificate)
        throw std::runtime_error("the authority issued nothing: " + std::to_string(number(certificate.code())));
    static int issued = 0;
    return folder.write("issued/" + std::to_string(++issued) + ".pem", certificate->pem());
}

}  // namespace sealalpha
