/*
 * Gives the same bytes to the readers of certificates, certificate requests and revocation lists.
 * Results that are cast away matter only in that the calls must return; the rest are compared, and
 * a mismatch aborts.
 */
#include "platform/certs/certs.h"

#include <cstdlib>

namespace {

using namespace platform::certs;

void readCertificate(const std::string& input)
{
    const Outcome<Certificate> certificate = Certificate::parse(input);
    if (!certificate)
        return;
    static_cast<void>(certificate->record());
    static_cast<void>(certificate->subjectLine());
    static_cast<void>(certificate->fingerprint());
    // What was read is what is written back.
    const Outcome<Certificate> again = Certificate::parse(certificate->der());
    if (!again || !(*again == *certificate) || !(*Certificate::parse(certificate->pem()) == *certificate))
        std::abort();
    static_cast<void>(Trust().check(*certificate));
}

void readRequestForms(const std::string& input)
{
    const Outcome<RequestRecord> record = readRequest(input);
    const Outcome<std::string> bytes = requestBytes(input);
    // Checked one way only: a request that can be read must also give its bytes, but bytes may
    // come without a record.
    if (record && !bytes)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    readCertificate(input);
    readRequestForms(input);
    static_cast<void>(Trust().addRevocationList(input));
    return 0;
}
