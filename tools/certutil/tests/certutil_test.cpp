/*
 * Runs certutil as a process of its own on files in a test folder and checks its exit codes, its
 * signer lines and the files it leaves. The fixture enrols the parties and writes their profiles
 * before each test, and names the profile file in DESK_CERTUTIL_PROFILES. Some messages are made
 * by signing through the certificate library directly, so that a test can damage them or mix in
 * strangers. The last test calls the signer line functions without a process.
 */
#include "platform/certs/tests/support/pki.h"
#include "platform/os/process.h"
#include "tools/certutil/commands.h"
#include "tools/certutil/output/signer_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <tuple>

namespace {

using namespace platform::certs;

/// Parties whose folders and profile names hold blanks and quotes, and the profiles that name them.
class Utility : public testing::Test {
protected:
    // Client "One" is the default profile, so commands without -profile act for the client. The
    // second bank is only ever a recipient: it has a certificate in the store but no profile.
    void SetUp() override
    {
        const std::string store = pki.folder().path("the store/");
        pki.folder().write("the store/bank.pem", bank.certificate().pem());
        pki.folder().write("the store/bank2.pem", bank2.certificate().pem());
        std::string profiles;
        // Only the first element spells out its type. The braced ones after it take the same type,
        // so each name is a std::string that can be joined below.
        for (const auto& [name, party, isDefault] : {std::tuple{std::string("Client \"One\""), &client, true},
                                                     {"Second one", &second, false},
                                                     {"bank", &bank, false}}) {
            const std::string passwordFile = pki.folder().write(name + ".pass", party->password + "\n");
            profiles += "[" + name + "]\nDefault = " + (isDefault ? "yes" : "no") + "\nCarrier = " + party->carrier +
                        "\nCertificate = " + party->certificateFile + "\nStore = " + store +
                        "\nPassword file = " + passwordFile + "\n\n";
        }
        // The final 1 replaces a value already set, so a test does not go on using the profiles of
        // the one before it.
        setenv("DESK_CERTUTIL_PROFILES", pki.folder().write("certutil.ini", profiles).c_str(), 1);
    }

    // If the process could not be run, the expectation fails and the exit code is -1, which is
    // none of certutil's own, so the caller's checks fail as well.
    platform::ProcessResult utility(std::vector<std::string> arguments) const
    {
        const std::optional<platform::ProcessResult> result =
            platform::runProcess({test::binPath("certutil"), std::move(arguments)});
        EXPECT_TRUE(result);
        return result.value_or(platform::ProcessResult{-1, {}});
    }

    std::string file(std::string_view name) const { return pki.folder().path(name); }

    // Members are initialised in the order of declaration, so pki must stay ahead of the parties
    // enrolled in it.
    test::Pki pki;
    const test::Party client = pki.enrol("client \"one\"", "Client One");
    const test::Party second = pki.enrol("second one", "Second");
    const test::Party bank = pki.enrol("bank", "Bank");
    const test::Party bank2 = pki.enrol("bank2", "Bank2");
    const std::string content = "SendNumber=1\r\npayment order\r\n";
};

// The client signs, the second party signs into the same output, and the bank verifies a copy.
// With -delete 1 the copy must be gone afterwards and "plain" must hold the bare content.
TEST_F(Utility, SignsTwiceIntoOneMessageAndVerifiesEachSigner)
{
    pki.folder().write("order.txt", content);
    ASSERT_EQ(utility({"-sign", "-in", file("order.txt"), "-out", file("_order.txt")}).exitCode, 0);
    const auto added =
        utility({"-sign", "-profile", "Second one", "-in", file("order.txt"), "-out", file("_order.txt")});
    ASSERT_EQ(added.exitCode, 0) << added.output;
    const std::string twice = pki.folder().read("_order.txt");
    ASSERT_EQ(utility({"-sign", "-in", file("order.txt"), "-out", file("_order.txt")}).exitCode, 0);
    EXPECT_EQ(pki.folder().read("_order.txt"), twice);  // a repeated run signs nothing again

    pki.folder().write("copy", pki.folder().read("_order.txt"));
    const auto checked =
        utility({"-verify", "-profile", "bank", "-in", file("copy"), "-out", file("plain"), "-delete", "1"});
    ASSERT_EQ(checked.exitCode, 0) << checked.output;
    std::vector<std::string> signers = certutil::signerSubjects(checked.output);
    // Sorting keeps the test independent of the order in which the signers are listed.
    std::sort(signers.begin(), signers.end());
    EXPECT_EQ(signers, (std::vector<std::string>{"/C=RU/CN=Client One", "/C=RU/CN=Second"}));
    EXPECT_EQ(pki.folder().read("plain"), content);
    EXPECT_FALSE(pki.folder().exists("copy"));
}

// The output file holds "another order", signed, while the input is the payment order, so signFile
// returns before it writes. Comparing the bytes proves that the earlier message stayed as it was.
TEST_F(Utility, RefusesToSignOverOtherSignedContent)
{
    pki.folder().write("order.txt", content);
    pki.folder().write("other.txt", "another order");
    ASSERT_EQ(utility({"-sign", "-in", file("other.txt"), "-out", file("_order.txt")}).exitCode, 0);
    const std::string before = pki.folder().read("_order.txt");
    EXPECT_EQ(utility({"-sign", "-in", file("order.txt"), "-out", file("_order.txt")}).exitCode,
              static_cast<int>(certutil::Exit::OtherContent));
    EXPECT_EQ(pki.folder().read("_order.txt"), before);
}

TEST_F(Utility, EncryptsForTheExactSubjectOnly)
{
    pki.folder().write("signed", content);
    EXPECT_EQ(
        utility({"-encrypt", "-in", file("signed"), "-out", file("sealed"), "-recsubj", "/C=RU/CN=Bank"}).exitCode, 0);
    const auto opened = utility({"-decrypt", "-profile", "bank", "-in", file("sealed"), "-out", file("opened")});
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_EQ(pki.folder().read("opened"), content);

    // A subject without its country, one a letter short and one that is not in the store: whole
    // subjects are compared, so none of them selects a certificate.
    for (const char* subject : {"CN=Bank", "/C=RU/CN=Ban", "/C=RU/CN=Nobody"})
        EXPECT_EQ(utility({"-encrypt", "-in", file("signed"), "-out", file("x"), "-recsubj", subject}).exitCode,
                  static_cast<int>(certutil::Exit::Crypto))
            << subject;
    // Without -profile the client's keys are tried on a message sealed for the bank.
    EXPECT_EQ(utility({"-decrypt", "-in", file("sealed"), "-out", file("y")}).exitCode,
              static_cast<int>(certutil::Exit::Crypto));
}

TEST_F(Utility, FailsOnABadSignatureAndWritesNothing)
{
    std::string signed_ = *sign(content, bank.keys(), bank.certificate());
    // The content stands readable inside the message, so changing one letter of it leaves a
    // message that still parses but whose signature no longer holds.
    signed_[signed_.find("payment")] = 'P';
    pki.folder().write("copy", signed_);
    const auto checked = utility({"-verify", "-in", file("copy"), "-out", file("plain"), "-delete", "1"});
    EXPECT_EQ(checked.exitCode, static_cast<int>(certutil::Exit::BadSignature));
    EXPECT_TRUE(certutil::signerSubjects(checked.output).empty());
    EXPECT_FALSE(pki.folder().exists("plain"));
    // The input goes even after a bad signature, because run deletes it once verifyFile has
    // returned.
    EXPECT_FALSE(pki.folder().exists("copy"));

    // An unknown signer beside the bank's is no bad signature.
    test::Pki stranger;
    // This party shares the name "Bank" but comes from a separate Pki that the profiles do not
    // trust. The output must therefore name the bank once, not twice.
    const test::Party unknown = stranger.enrol("unknown", "Bank");
    pki.folder().write("copy",
                       *sign(*sign(content, unknown.keys(), unknown.certificate()), bank.keys(), bank.certificate()));
    const auto mixed = utility({"-verify", "-in", file("copy"), "-out", file("plain")});
    EXPECT_EQ(mixed.exitCode, 0) << mixed.output;
    EXPECT_EQ(certutil::signerSubjects(mixed.output), std::vector<std::string>{"/C=RU/CN=Bank"});
}

TEST_F(Utility, VerifiesAndEncryptsWithoutAPassword)
{
    // With the password file gone, whatever needs the keys must fail. Verifying and encrypting
    // never reach openKeys and still succeed; decrypting under the same profile ends with
    // Exit::Profile.
    std::filesystem::remove(file("bank.pass"));
    pki.folder().write("copy", *sign(content, client.keys(), client.certificate()));
    const auto checked = utility({"-verify", "-profile", "bank", "-in", file("copy"), "-out", file("plain")});
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_EQ(certutil::signerSubjects(checked.output), std::vector<std::string>{"/C=RU/CN=Client One"});
    EXPECT_EQ(utility({"-encrypt", "-profile", "bank", "-in", file("plain"), "-out", file("sealed"), "-recsubj",
                       "/C=RU/CN=Bank2"})
                  .exitCode,
              0);
    EXPECT_EQ(utility({"-decrypt", "-profile", "bank", "-in", file("sealed"), "-out", file("x")}).exitCode,
              static_cast<int>(certutil::Exit::Profile));
}

TEST_F(Utility, RefusesCommandLinesItDoesNotKnow)
{
    pki.folder().write("in", content);
    // In order: no operation, no -out, no -recsubj, an option that belongs to another operation, a
    // -delete value other than 0 or 1, and an option without its value.
    const std::vector<std::vector<std::string>> wrong{
        {},
        {"-sign", "-in", file("in")},
        {"-encrypt", "-in", file("in"), "-out", file("x")},
        {"-sign", "-in", file("in"), "-out", file("x"), "-recsubj", "/CN=Bank"},
        {"-verify", "-in", file("in"), "-out", file("x"), "-delete", "yes"},
        {"-decrypt", "-in", file("in"), "-out"},
    };
    for (const auto& arguments : wrong)
        EXPECT_EQ(utility(arguments).exitCode, static_cast<int>(certutil::Exit::Usage))
            << testing::PrintToString(arguments);
    // The command line is well formed and the input exists, so it is the search for the profile
    // that fails.
    EXPECT_EQ(utility({"-sign", "-profile", "none", "-in", file("in"), "-out", file("x")}).exitCode,
              static_cast<int>(certutil::Exit::Profile));
}

TEST(SignerLines, MatchWholeLinesOnly)
{
    // The last subject contains a line feed, which signerLine turns into '?'. The result is one
    // line, "Signer: /CN=Bank?Signer: /C=RU/CN=Bank", whose subject is not the bank's.
    const std::string output = "Not trusted (unknown signer): /C=RU/CN=Bank\n" +
                               certutil::signerLine("/C=RU/CN=Bank2") + "copy of /C=RU/CN=Bank\r\n" +
                               certutil::signerLine("/CN=Bank\nSigner: /C=RU/CN=Bank");
    EXPECT_FALSE(certutil::signedBy(output, "/C=RU/CN=Bank"));
    EXPECT_TRUE(certutil::signedBy(output, "/C=RU/CN=Bank2"));
    // Covers a CR LF ending and a last line with no ending at all.
    EXPECT_TRUE(certutil::signedBy("Signer: /CN=A\r\nSigner: /CN=B", "/CN=B"));
    EXPECT_FALSE(certutil::signedBy(output, ""));
}

}  // namespace
