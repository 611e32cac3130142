/*
 * Builds a working certificate authority and its customers on disk, so that tests use real keys
 * and certificates. The constructor sets up the authority; enrol then gives each party a carrier,
 * a key, the authority's root and a certificate. Parties hold only paths and a password, and read
 * their files again at each use. Setup steps that fail throw, while signedAndSealed records test
 * failures instead.
 */
#include "platform/certs/tests/support/pki.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace test {

using namespace platform::certs;
using platform::winFromUtf8;

namespace {

// Unwraps a result or throws with the step's name and code number. Helpers that return a value
// cannot use gtest's ASSERT macros, and an exception stops the setup before later steps run on
// nothing.
template <class T>
T required(Outcome<T> outcome, const char* what)
{
    if (!outcome)
        throw std::runtime_error(std::string(what) + " failed with " + std::to_string(number(outcome.code())));
    return std::move(outcome).value();
}

void require(Code code, const char* what)
{
    if (code != Code::Ok)
        throw std::runtime_error(std::string(what) + " failed with " + std::to_string(number(code)));
}

}  // namespace

Keys Party::keys() const
{
    // Reads the carrier on every call, so a key generated after enrolment is included in the next
    // result.
    return required(Keys::load(carrier, password), "loading keys");
}

Certificate Party::certificate() const
{
    return required(Certificate::readFile(certificateFile), "reading a certificate");
}

Subject subjectNamed(std::string_view commonNameUtf8)
{
    Subject subject;
    subject.country = winFromUtf8("RU");
    subject.commonName = winFromUtf8(commonNameUtf8);
    return subject;
}

Pki::Pki(std::string algorithm) : algorithm_(std::move(algorithm))
{
    authority_.carrier = folder_.path("authority/");
    authority_.password = "authority";
    require(createCarrier(authority_.carrier, false), "creating the authority's carrier");
    (void)required(generateKey(authority_.carrier, {algorithm_, authority_.password}), "the authority's key");
    // The order matters: the root is issued from the key just written to the carrier, and
    // authority_.certificate() works only once certificateFile is set below.
    const Certificate root =
        required(issueRoot(authority_.keys(), subjectNamed("Test authority")), "the authority's certificate");
    authority_.certificateFile = folder_.write("authority/ca/root.pem", root.pem());
}

Party Pki::enrol(std::string_view name, std::string_view commonName, const Issue& issue)
{
    Party party;
    party.carrier = folder_.path(std::string(name) + "/");
    // The name serves as folder and password alike: enrol("client", ...) gives the carrier
    // "client/" and the password "client".
    party.password = std::string(name);
    require(createCarrier(party.carrier, false), "creating a carrier");
    (void)required(generateKey(party.carrier, {algorithm_, party.password}), "a key");
    // This copy of the root is what makes the party's "ca" folder trust the authority.
    folder_.write(std::string(name) + "/ca/root.pem", authority_.certificate().pem());
    party.certificateFile = reissue(party, commonName, "cert.pem", issue);
    return party;
}

std::string Pki::reissue(const Party& party, std::string_view commonName, std::string_view file, const Issue& issue)
{
    const std::string request = required(makeRequest(party.keys(), subjectNamed(commonName)), "a request");
    const Certificate certificate =
        required(issueCertificate(request, authority_.keys(), authority_.certificate(), issue), "issuing");
    // The file is written by a path relative to the temporary folder, so that folder's length is
    // cut from the carrier path; the party must therefore come from this same Pki. The party
    // itself is not changed: a caller who wants the new certificate used must store the returned
    // path in certificateFile.
    return folder_.write(party.carrier.substr(folder_.path().size()) + std::string(file), certificate.pem());
}

void Pki::revoke(const Party& party, const std::vector<Certificate>& revoked)
{
    const std::string list =
        required(revocationList(authority_.keys(), authority_.certificate(), revoked), "a revocation list");
    // The list has one fixed name per party, so pass every certificate that should count as
    // revoked in a single call.
    folder_.write(party.carrier.substr(folder_.path().size()) + "crl/list.pem", list);
}

std::string signedAndSealed(std::string_view message, const std::vector<const Party*>& signers, const Party& recipient)
{
    namespace certs = platform::certs;
    std::string signedMessage(message);
    // Each signer signs the previous signer's output, so the order of the signers matters. With no
    // signers the message is encrypted as it stands.
    for (const Party* party : signers) {
        auto signed_ = certs::sign(signedMessage, party->keys(), party->certificate());
        EXPECT_TRUE(signed_);
        signedMessage = signed_ ? *signed_ : "";
    }
    // The trust must be filled before the recipient is added, since add checks the certificate
    // against it.
    certs::Trust trust;
    EXPECT_EQ(trust.addAuthorities(recipient.carrier + "ca"), certs::Code::Ok);
    certs::Recipients recipients;
    EXPECT_EQ(recipients.add(recipient.certificate(), trust), certs::Code::Ok);
    const auto sealed = recipients.encrypt(signedMessage);
    EXPECT_TRUE(sealed);
    return sealed ? *sealed : "";
}

}  // namespace test
