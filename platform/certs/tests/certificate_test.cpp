#include "platform/certs/certs.h"
#include "platform/certs/openssl.h"
#include "platform/certs/tests/support/pki.h"
#include "platform/os/process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace platform::certs;
using platform::winFromUtf8;

constexpr std::time_t kDay = 24 * 60 * 60;

TEST(Certificates, ShowCyrillicFieldsInTheWindowsCodePage)
{
    test::Pki pki;
    test::Party party = pki.enrol("client", "Иванов Иван Петрович");
    Subject subject = test::subjectNamed("Иванов Иван Петрович");
    subject.organization = winFromUtf8("ООО \"Ромашка\"");
    subject.title = winFromUtf8("  ");  // blank fields are left out, not refused
    const std::string request = *makeRequest(party.keys(), subject);
    Issue issue;
    issue.notBefore = 1767052800;  // 30.12.2025 00:00:00 GMT
    issue.notAfter = issue.notBefore + 2 * kDay + 3723;
    const Certificate certificate =
        *issueCertificate(request, pki.authority().keys(), pki.authority().certificate(), issue);

    const CertificateRecord record = certificate.record();
    EXPECT_EQ(record.subject.commonName, "Иванов Иван Петрович"_win);
    EXPECT_EQ(record.subject.organization, "ООО \"Ромашка\""_win);
    EXPECT_TRUE(record.subject.title.empty());
    EXPECT_EQ(record.issuer.commonName, "Test authority"_win);
    EXPECT_EQ(record.version, "3"_win);
    EXPECT_EQ(record.notBefore, "30.12.2025 00:00:00"_win);
    EXPECT_EQ(record.notAfter, "01.01.2026 01:02:03"_win);
    EXPECT_EQ(certificate.subjectLine(), "/C=RU/O=ООО \"Ромашка\"/CN=Иванов Иван Петрович"_win);
    for (const WinText* text : {&record.publicKey, &record.signature, &record.text})
        EXPECT_EQ(text->bytes().back(), '\n');
    EXPECT_EQ(certificate.fingerprint().size(), 64u);

    // The outside tool reads the same name.
    const test::TempFolder folder;
    const std::string file = folder.write("c.pem", certificate.pem());
    const auto shown = platform::runProcess(
        {"openssl", {"x509", "-in", file, "-noout", "-subject", "-nameopt", "utf8,sep_multiline"}});
    ASSERT_TRUE(shown);
    EXPECT_NE(shown->output.find("CN=Иванов Иван Петрович"), std::string::npos) << shown->output;
}

TEST(Certificates, TakeTheirFingerprintsWithTheCryptoProSet)
{
    // The standard's test set, which the token library's files use, gives F3134348... for "abc".
    EXPECT_EQ(hashWithCryptoProParameters("abc"), "B285056DBF18D7392D7677369524DD14747459ED8143997E163B2986F92FD42C");
}

TEST(Certificates, RefuseFieldsTooLongRatherThanCutThem)
{
    test::Pki pki;
    test::Party party = pki.enrol("client", "Client");
    Subject subject = test::subjectNamed("Client");
    subject.organization = WinText::fromBytes(std::string(65, 'O'));
    EXPECT_EQ(makeRequest(party.keys(), subject).code(), Code::BadSubject);
    subject.organization = WinText::fromBytes(std::string(64, 'O'));
    EXPECT_TRUE(makeRequest(party.keys(), subject));
}

TEST(Certificates, BelongToTheKeyTheyWereIssuedFor)
{
    test::Pki pki;
    const test::Party client = pki.enrol("client", "Client");
    const test::Party other = pki.enrol("other", "Other");
    EXPECT_EQ(checkKeyCertificate(client.carrier, client.password, client.certificateFile), Code::Ok);
    EXPECT_EQ(checkKeyCertificate(client.carrier, "wrong", client.certificateFile), Code::KeyUnreadable);
    EXPECT_EQ(checkKeyCertificate(client.carrier, client.password, other.certificateFile), Code::NoKey);
    EXPECT_TRUE(client.keys().keyOf(client.certificate()));
    EXPECT_FALSE(client.keys().keyOf(other.certificate()));
}

TEST(Certificates, RefuseOneWhoseKeyDoesNotDecode)
{
    test::Pki pki;
    const std::string der = pki.enrol("client", "Client").certificate().der();
    // The key's algorithm, GOST R 34.10-2001, and the key itself: an octet string of 64 bytes.
    const std::string algorithm("\x06\x06\x2a\x85\x03\x02\x02\x13", 8);
    const std::string key("\x03\x43\x00\x04\x40", 5);
    ASSERT_NE(der.find(algorithm), std::string::npos);
    ASSERT_NE(der.find(key), std::string::npos);
    const struct {
        const char* fault;
        std::string pattern;
        std::size_t offset;
        char replacement;
    } cases[] = {
        {"an algorithm nobody knows", algorithm, 7, '\x7f'},
        {"key bits that are no octet string", key, 3, '\x05'},
    };
    for (const auto& [fault, pattern, offset, replacement] : cases) {
        std::string broken = der;
        broken[broken.find(pattern) + offset] = replacement;
        EXPECT_EQ(Certificate::parse(broken).code(), Code::BadFormat) << fault;
    }
    EXPECT_TRUE(Certificate::parse(der));
}

TEST(Certificates, RefuseOneThatWouldBeWrittenBackOtherwise)
{
    // A test certificate whose outer signature algorithm nobody knows and has an end-of-contents mark for its
    // parameters: OpenSSL reads it, but writes it back as bytes that it cannot read, so that stored and read again it
    // would be no certificate at all.
    const std::string pem = "-----BEGIN CERTIFICATE-----\n"
                            "MIIBkDCCAT2gAwIBAgIUB7RVLJCrLr62r2ND6ZpovWFkhWswCgYGKoUDAgIDBQAw\n"
                            "HDELMAkGA1UEBhMCUlUxDTALBgNVBAMMBFRlc3QwHhcNMjYxMjI5MDIwNDQ4WhcN\n"
                            "MjcwMTA4MDIwNDQ4WjAcMQswCQYDVQQGEwJSVTENMAsGA1UEIwwEVGVzdDBjMBwG\n"
                            "BiqFAwICEzASBgcqhQMCAiMBBgcqhQMCAh4BA0MABEAOkGw38+NXtslX2PHz2WzH\n"
                            "cPmuY+wNR6xSlmfi7sJocOLQA+iIa0u55U0WJtTJyTzzVnwu1P95M6PN64xIMeEA\n"
                            "o1MwUTAdBgNVHQ4EFgQUhst56nlNGXp1kXggTQnLMkqT1iowHwYDVR0jBBgwFoAU\n"
                            "hst56nlNGXp1kXggTQnLMkqT1iowDwYDVR0TAQH/BAUwAwEB/zAKBgYqhQaFMCMg\n"
                            "AANBAG0+DzE4evMZNtcHKF8qjBEV+AbgaSVoAqm6GANvwxxvyR0VAZL1AxQsoBnO\n"
                            "DZr8J4m/cBUFFadzQ5fri41utIo=\n"
                            "-----END CERTIFICATE-----\n";
    EXPECT_EQ(Certificate::parse(pem).code(), Code::BadFormat);
}

TEST(Stores, TakeTheFirstFreeNameAndNoDuplicateOfTheWholeCertificate)
{
    test::Pki pki;
    const test::Party client = pki.enrol("client", "Client");
    const test::TempFolder store;
    const Certificate first = client.certificate();
    const Certificate second = *Certificate::readFile(pki.reissue(client, "Client", "second.pem"));
    store.write("cert0000.pem", first.pem());
    store.write("CERT0002.PEM", pki.authority().certificate().pem());

    const Outcome<Stored> added = storeCertificate(store.path(), second);
    ASSERT_TRUE(added);
    EXPECT_FALSE(added->alreadyThere);
    EXPECT_EQ(added->path, store.path("cert0001.pem"));
    const Outcome<Stored> again = storeCertificate(store.path(), second);
    EXPECT_TRUE(again->alreadyThere);
    EXPECT_EQ(again->path, added->path);

    // Another certificate under a serial number that is already there is another certificate.
    Issue sameSerial;
    sameSerial.serialNumber = first.record().serialNumber.bytes();
    const Certificate twin = *Certificate::readFile(pki.reissue(client, "Twin", "twin.pem", sameSerial));
    EXPECT_EQ(twin.record().serialNumber, first.record().serialNumber);
    EXPECT_FALSE(storeCertificate(store.path(), twin)->alreadyThere);
    EXPECT_TRUE(storeCertificate(store.path("new/folder/"), first));
    EXPECT_TRUE(store.exists("new/folder/cert0000.pem"));
}

TEST(Trust, ChecksDatesChainAndRevocationWhereAListExists)
{
    test::Pki pki;
    const test::Party client = pki.enrol("client", "Client");
    Issue past;
    past.notBefore = std::time(nullptr) - 20 * kDay;
    past.notAfter = std::time(nullptr) - kDay;
    const Certificate ended = *Certificate::readFile(pki.reissue(client, "Client", "ended.pem", past));
    const Certificate current = client.certificate();
    test::Pki stranger;
    const test::Party foreign = stranger.enrol("foreign", "Foreign");

    // No "crl" folder, then an empty one: nothing is revoked.
    EXPECT_EQ(Trust::ofCarrier(client.carrier)->check(current), Code::Ok);
    std::filesystem::create_directories(client.carrier + "crl");
    const Trust trust = *Trust::ofCarrier(client.carrier);
    EXPECT_EQ(trust.check(current), Code::Ok);
    EXPECT_EQ(trust.check(ended), Code::Expired);
    EXPECT_EQ(trust.check(current, current.notAfter() + kDay), Code::Expired);
    EXPECT_EQ(trust.check(foreign.certificate()), Code::Untrusted);
    EXPECT_EQ(Trust().check(current), Code::Untrusted);

    // A list of another authority says nothing about ours.
    stranger.revoke(client, {foreign.certificate()});
    EXPECT_EQ(Trust::ofCarrier(client.carrier)->check(current), Code::Ok);
    pki.revoke(client, {current});
    EXPECT_EQ(Trust::ofCarrier(client.carrier)->check(current), Code::Revoked);
}

}  // namespace
