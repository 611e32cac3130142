/*
 * Checks certificate requests from both ends: a party makes one from its keys, and readRequest,
 * the openssl tool or the test authority consumes it. The first test covers a plain request and
 * malformed input. The second follows a planned key change from the new key through the vouched
 * request to the renewed certificate, then repeats it with a certificate from a different
 * authority, which must be refused.
 */
#include "platform/certs/certs.h"
#include "platform/certs/tests/support/pki.h"
#include "platform/os/process.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::certs;
using platform::winFromUtf8;

TEST(Requests, ArePemThatAnOutsideToolReads)
{
    test::Pki pki;
    const test::Party client = pki.enrol("client", "Client");
    Subject subject = test::subjectNamed("Петров");
    subject.email = "petrov@example.org"_win;
    const std::string request = *makeRequest(client.keys(), subject);
    EXPECT_TRUE(request.starts_with("-----BEGIN CERTIFICATE REQUEST-----\n"));

    const RequestRecord record = *readRequest(request);
    EXPECT_FALSE(record.plannedChange);
    EXPECT_EQ(record.subject.commonName, "Петров"_win);
    EXPECT_EQ(record.subject.email, "petrov@example.org"_win);
    // A field left unset in the subject comes back empty.
    EXPECT_TRUE(record.subject.title.empty());
    EXPECT_EQ(record.fingerprint.size(), 64u);

    const test::TempFolder folder;
    const auto checked = platform::runProcess(
        {"openssl", {"req", "-engine", "gost", "-in", folder.write("r.pem", request), "-verify", "-noout"}});
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->exitCode, 0) << checked->output;
    // One input is empty; the other has the right PEM frame around a body that is no request, so
    // the frame alone must not be enough.
    for (std::string_view broken :
         {"", "-----BEGIN CERTIFICATE REQUEST-----\nAAAA\n-----END CERTIFICATE REQUEST-----\n"})
        EXPECT_EQ(readRequest(broken).code(), Code::BadFormat);
}

TEST(Requests, ForAPlannedChangeAreVouchedForByTheCurrentKey)
{
    test::Pki pki;
    const test::Party client = pki.enrol("client", "Client");
    const Certificate current = client.certificate();
    const KeyInfo next = *generateKey(client.carrier, {"ECR3410", client.password, "next"});
    // Loaded after the second key is generated, so that this one object holds both the current key
    // and the next.
    const Keys keys = client.keys();
    EXPECT_EQ(keys.newest()->name, "next");

    const std::string planned = *makePlannedRequest(keys, test::subjectNamed("Client"), next.name, current);
    const RequestRecord record = *readRequest(planned);
    EXPECT_TRUE(record.plannedChange);
    EXPECT_TRUE(*record.currentCertificate == current);
    EXPECT_EQ(record.subject.commonName, "Client"_win);

    // The authority issues for the new key; the old key keeps signing until that certificate is installed.
    const Certificate renewed = *issueCertificate(planned, pki.authority().keys(), pki.authority().certificate());
    // keyOf finds the key that belongs to a certificate, so both certificates can be served from
    // the same Keys during the change.
    EXPECT_EQ(keys.keyOf(renewed)->name, "next");
    EXPECT_NE(keys.keyOf(current)->name, "next");
    // The key of the current certificate cannot be named as its own successor.
    EXPECT_EQ(makePlannedRequest(keys, test::subjectNamed("Client"), keys.keyOf(current)->name, current).code(),
              Code::BadName);

    // A change vouched for by a certificate of another authority is refused.
    test::Pki stranger;
    const test::Party foreign = stranger.enrol("foreign", "Foreign");
    ASSERT_TRUE(generateKey(foreign.carrier, {"ECR3410", foreign.password, "next"}));
    // The request is well formed and its vouching certificate matches its key; it fails only
    // because that certificate comes from the stranger's authority.
    const std::string forged =
        *makePlannedRequest(foreign.keys(), test::subjectNamed("Client"), "next", foreign.certificate());
    EXPECT_EQ(issueCertificate(forged, pki.authority().keys(), pki.authority().certificate()).code(), Code::Untrusted);
}

}  // namespace
