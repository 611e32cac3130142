#include "crypto/alpha/tests/module_test.h"

#include "kernel/report/compiled_form.h"
#include "platform/certs/authority.h"
#include "platform/certs/request.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "tests/support/folders.h"
#include "tools/stencilc/compiler.h"

namespace sealalpha {

void ModuleTest::installForm(std::string_view name) const
{
    const auto source = platform::readFile(
        platform::storedPath(test::sourcePath("starter/installation/DATA/" + std::string(name) + ".stencil")));
    ASSERT_TRUE(source) << name;
    folder.write(kData + std::string(name) + ".sds",
                 core::sds::encode(stencilc::compileScript(platform::dosFromUtf8(*source))));
}

std::string ModuleTest::issueFor(const std::string& carrierPath, const WinText& password, std::string_view commonName,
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
