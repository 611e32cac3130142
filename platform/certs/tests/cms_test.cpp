#include "platform/certs/certs.h"
#include "platform/certs/tests/support/pki.h"
#include "platform/os/process.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace platform::certs;
using platform::winFromUtf8;

class Messages : public testing::TestWithParam<const char*> {
protected:
    Messages() : pki(GetParam()) {}

    /// What the customer's carrier trusts, knowing the bank's certificate as the modules' bank folder does.
    Trust trust() const
    {
        Trust trust = *Trust::ofCarrier(client.carrier);
        trust.addKnownCertificate(bank.certificate());
        trust.addKnownCertificate(client.certificate());
        return trust;
    }

    static std::vector<SignerState> states(const Verification& verification)
    {
        std::vector<SignerState> states;
        for (const SignerCheck& signer : verification.signers)
            states.push_back(signer.state);
        return states;
    }

    test::Pki pki;
    const test::Party client = pki.enrol("client", "Client");
    const test::Party bank = pki.enrol("bank", "Bank");
    const std::string content =
        std::string("SendNumber=1\r\n") + std::string(3000, 'x') + std::string("\x00\x1a\xff", 3);
};

TEST_P(Messages, CarryTwoSignersOverOneContent)
{
    const std::string once = *sign(content, client.keys(), client.certificate(), {false});
    ASSERT_TRUE(isSignedMessage(once));
    const std::string twice = *sign(once, bank.keys(), bank.certificate(), {false});
    EXPECT_EQ(*sign(twice, bank.keys(), bank.certificate()), twice);  // a repeated run adds no third signature

    const Verification verification = verify(twice, trust());
    EXPECT_EQ(verification.code, Code::Ok);
    EXPECT_EQ(verification.content, content);
    EXPECT_EQ(states(verification), (std::vector{SignerState::Valid, SignerState::Valid}));
    EXPECT_TRUE(std::any_of(verification.signers.begin(), verification.signers.end(),
                            [&](const SignerCheck& signer) { return *signer.certificate == bank.certificate(); }));
    EXPECT_TRUE(verification.allValid());

    // Without the certificates in the message, a verifier that does not know the signer cannot check it.
    EXPECT_EQ(states(verify(twice, *Trust::ofCarrier(client.carrier))),
              (std::vector{SignerState::UnknownSigner, SignerState::UnknownSigner}));
    EXPECT_EQ(sign(content, client.keys(), bank.certificate()).code(), Code::NoKey);
}

TEST_P(Messages, TakeASecondSignerOfAnotherAlgorithm)
{
    test::Pki other(std::string_view(GetParam()) == "RSA" ? "ECR3410" : "RSA");
    const test::Party changed = other.enrol("changed", "Changed");
    const std::string twice =
        *sign(*sign(content, client.keys(), client.certificate()), changed.keys(), changed.certificate());
    Trust both = trust();
    both.addAuthority(other.authority().certificate());
    const Verification verification = verify(twice, both);
    EXPECT_EQ(verification.content, content);
    EXPECT_EQ(states(verification), (std::vector{SignerState::Valid, SignerState::Valid}));
}

TEST_P(Messages, JudgeEachSignerOnItsOwn)
{
    test::Pki stranger(GetParam());
    const test::Party unknown = stranger.enrol("unknown", "Unknown");
    const std::string bankFirst =
        *sign(*sign(content, bank.keys(), bank.certificate()), unknown.keys(), unknown.certificate(), {false});
    const std::string bankLast =
        *sign(*sign(content, unknown.keys(), unknown.certificate(), {false}), bank.keys(), bank.certificate());

    // A message keeps its signers in the order of their encoding, not of their signing.
    for (const std::string& message : {bankFirst, bankLast}) {
        const Verification verification = verify(message, trust());
        EXPECT_EQ(verification.content, content);
        std::vector<SignerState> found = states(verification);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, (std::vector{SignerState::Valid, SignerState::UnknownSigner}));
        for (const SignerCheck& signer : verification.signers)
            EXPECT_EQ(signer.state == SignerState::Valid,
                      signer.certificate && *signer.certificate == bank.certificate());
    }

    // Carried along, the stranger's certificate is found but not trusted.
    const std::string carried = *sign(content, unknown.keys(), unknown.certificate());
    EXPECT_EQ(states(verify(carried, trust())), std::vector{SignerState::Untrusted});
}

TEST_P(Messages, RefuseAlteredContentAndSayWhenNothingIsSigned)
{
    std::string altered = *sign(content, bank.keys(), bank.certificate());
    const std::size_t at = altered.find(std::string(3000, 'x'));
    ASSERT_NE(at, std::string::npos);
    altered[at + 100] = 'y';
    const Verification verification = verify(altered, trust());
    EXPECT_EQ(verification.code, Code::Ok);
    EXPECT_EQ(states(verification), std::vector{SignerState::BadSignature});

    const Verification plain = verify(content, trust());
    EXPECT_EQ(plain.code, Code::NotSigned);
    EXPECT_EQ(plain.content, content);
    EXPECT_TRUE(plain.signers.empty());
    EXPECT_FALSE(plain.allValid());
}

TEST_P(Messages, TellWhetherTheBankItselfSigned)
{
    // A stranger whose authority has our authority's name, and who took the bank's serial number.
    test::Pki stranger(GetParam());
    Issue sameSerial;
    sameSerial.serialNumber = bank.certificate().record().serialNumber.bytes();
    const test::Party impostor = stranger.enrol("impostor", "Bank", sameSerial);
    ASSERT_EQ(impostor.certificate().issuerLine(), bank.certificate().issuerLine());

    const struct {
        std::string message;
        Code expected;
    } cases[] = {
        {*sign(content, bank.keys(), bank.certificate()), Code::Ok},
        {*sign(*sign(content, client.keys(), client.certificate()), bank.keys(), bank.certificate()), Code::Ok},
        {*sign(content, client.keys(), client.certificate()), Code::NotSigned},
        {*sign(content, impostor.keys(), impostor.certificate()), Code::BadSignature},
        {content, Code::NotSigned},
    };
    for (const auto& [message, expected] : cases)
        EXPECT_EQ(signedBy(verify(message, trust()), bank.certificate()), expected);

    // The bank's own certificate that no longer holds is a failure, not a document from someone else.
    EXPECT_EQ(signedBy(verify(cases[0].message, trust(), bank.certificate().notAfter() + 60), bank.certificate()),
              Code::Expired);
    pki.revoke(client, {bank.certificate()});
    EXPECT_EQ(signedBy(verify(cases[0].message, trust()), bank.certificate()), Code::Revoked);
    EXPECT_EQ(signedBy(verify(cases[1].message, trust()), bank.certificate()), Code::Revoked);
}

TEST_P(Messages, ReportRevokedAndEndedSigners)
{
    const std::string signed_ = *sign(content, bank.keys(), bank.certificate());
    EXPECT_EQ(states(verify(signed_, trust(), bank.certificate().notAfter() + 60)), std::vector{SignerState::Expired});
    pki.revoke(client, {bank.certificate()});
    EXPECT_EQ(states(verify(signed_, trust())), std::vector{SignerState::Revoked});
}

TEST_P(Messages, AreEncryptedOnlyForRecipientsThatCheckOut)
{
    Recipients recipients;
    ASSERT_EQ(recipients.add(bank.certificate(), trust()), Code::Ok);
    EXPECT_EQ(recipients.add(bank.certificate(), trust(), bank.certificate().notAfter() + 60), Code::Expired);
    const std::string signed_ = *sign(content, client.keys(), client.certificate());
    const std::string sealed = *recipients.encrypt(signed_);
    ASSERT_TRUE(isEnvelopedMessage(sealed));
    EXPECT_EQ(*decrypt(sealed, bank.keys()), signed_);
    EXPECT_EQ(decrypt(sealed, client.keys()).code(), Code::NoKey);
    EXPECT_EQ(decrypt(content, bank.keys()).code(), Code::BadFormat);

    pki.revoke(client, {bank.certificate()});
    EXPECT_EQ(Recipients().add(bank.certificate(), trust()), Code::Revoked);
}

TEST_P(Messages, OpenWithAnyKeyOfTheCarrierAfterAKeyChange)
{
    const Certificate old = bank.certificate();
    ASSERT_TRUE(generateKey(bank.carrier, {pki.algorithm(), bank.password, "new"}));
    const Certificate renewed = *Certificate::readFile(pki.reissue(bank, "Bank", "renewed.pem"));
    Recipients toOld;
    ASSERT_EQ(toOld.add(old, trust()), Code::Ok);
    const std::string sealed = *toOld.encrypt(content);
    EXPECT_EQ(*decrypt(sealed, bank.keys()), content);
    // The newest key signs with the new certificate, the old one with the old.
    EXPECT_EQ(verify(*sign(content, bank.keys(), renewed), trust()).signers.at(0).state, SignerState::Valid);
    EXPECT_EQ(verify(*sign(content, bank.keys(), old), trust()).signers.at(0).state, SignerState::Valid);
}

TEST_P(Messages, LeaveIntegrityToTheSignatureInside)
{
    Recipients recipients;
    ASSERT_EQ(recipients.add(bank.certificate(), trust()), Code::Ok);
    const std::string signed_ = *sign(content, client.keys(), client.certificate());
    std::string sealed = *recipients.encrypt(signed_);
    // The encrypted content ends the message; this byte lies in the middle of the signed content.
    sealed[sealed.size() - signed_.size() + 1500] ^= 0x01;
    const Outcome<std::string> opened = decrypt(sealed, bank.keys());
    // GOST's stream cipher opens the damaged message; only the signature inside can tell.
    if (std::string_view(GetParam()) != "RSA") {
        ASSERT_TRUE(opened);
    }
    if (opened) {
        const Verification verification = verify(*opened, trust());
        EXPECT_FALSE(verification.code == Code::Ok && verification.allValid());
    }
}

TEST_P(Messages, AreStandardForAnOutsideTool)
{
    Recipients recipients;
    ASSERT_EQ(recipients.add(bank.certificate(), trust()), Code::Ok);
    const std::string sealed = *recipients.encrypt(*sign(content, client.keys(), client.certificate()));
    const test::TempFolder folder;
    folder.write("sealed.der", sealed);
    const std::string key = bank.keys().infos().front().file;
    const auto opened = platform::runProcess(
        {"openssl",
         {"cms", "-decrypt", "-engine", "gost", "-binary", "-inform", "DER", "-in", folder.path("sealed.der"), "-inkey",
          key, "-passin", "pass:bank", "-recip", bank.certificateFile, "-out", folder.path("signed.der")}});
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->exitCode, 0) << opened->output;
    const auto verified = platform::runProcess(
        {"openssl",
         {"cms", "-verify", "-engine", "gost", "-binary", "-inform", "DER", "-in", folder.path("signed.der"), "-CAfile",
          pki.authority().certificateFile, "-out", folder.path("content")}});
    ASSERT_TRUE(verified);
    EXPECT_EQ(verified->exitCode, 0) << verified->output;
    EXPECT_EQ(folder.read("content"), content);
}

INSTANTIATE_TEST_SUITE_P(Algorithms, Messages, testing::Values("ECR3410", "GOST2012-256", "RSA"));

}  // namespace
