/*
 * Tests the practice authority twice: through its classes, and through the built program with its
 * exit codes. Both work in a temporary folder and follow a life cycle where each step uses files
 * left by the one before, so the order of the calls matters. The first also plays the customer,
 * decrypting and verifying with the customer's own carrier.
 */
#include "platform/os/process.h"
#include "starter/practiceca/practice_authority.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::certs;

TEST(PracticeAuthority, IssuesRevokesAndSealsAnswersTheCustomerCanCheck)
{
    const test::TempFolder folder;
    Outcome<starter::PracticeAuthority> authority =
        starter::PracticeAuthority::create(folder.path("ca/"), "Practice authority", "ECR3410", "");
    ASSERT_TRUE(authority);
    // The same folder again must be refused, not given a new key.
    EXPECT_EQ(starter::PracticeAuthority::create(folder.path("ca/"), "Again", "ECR3410", "").code(),
              Code::CarrierExists);
    const std::string bankFile = *authority->enrol(folder.path("bank/"), "Bank", "bank");
    // A password with non-Latin letters, in cp866 as the key functions take it.
    const std::string customerFile = *authority->enrol(folder.path("customer/"), "Customer", "Пароль"_dos);

    const Keys bankKeys = *Keys::load(folder.path("bank/"), "bank");
    const Certificate bank = *Certificate::readFile(bankFile);
    const Certificate customer = *Certificate::readFile(customerFile);
    const std::string answer =
        *starter::sealAnswer("statement", bankKeys, bank, customer, *Trust::ofCarrier(folder.path("bank/")));

    const Keys customerKeys = *Keys::load(folder.path("customer/"), "Пароль"_dos);
    // The customer's trust comes from the root that enrol() put into the carrier, so this also
    // proves that copy.
    const Verification checked = verify(*decrypt(answer, customerKeys), *Trust::ofCarrier(folder.path("customer/")));
    // An assertion, because the next lines index the first signer.
    ASSERT_EQ(checked.signers.size(), 1u);
    EXPECT_EQ(checked.signers[0].state, SignerState::Valid);
    EXPECT_TRUE(*checked.signers[0].certificate == bank);
    EXPECT_EQ(checked.content, "statement");
    EXPECT_TRUE(decrypt(answer, bankKeys));  // the bank's archive copy

    // Revoked, the bank no longer checks out for a customer who has the new list.
    ASSERT_EQ(authority->revoke(bank), Code::Ok);
    // Both carriers were enrolled before anything was revoked and so hold no list; revoke() writes
    // into the authority's folder alone, and the test delivers the list by hand.
    folder.write("customer/crl/list.pem", authority->revocationList());
    EXPECT_EQ(Trust::ofCarrier(folder.path("customer/"))->check(bank), Code::Revoked);
    // The list must reject the bank without rejecting other certificates of the same authority.
    EXPECT_EQ(Trust::ofCarrier(folder.path("customer/"))->check(customer), Code::Ok);
}

TEST(PracticeAuthority, IssuesFromTheCommandLine)
{
    const test::TempFolder folder;
    const auto practiceca = [&](std::vector<std::string> arguments) {
        return platform::runProcess({test::binPath("practiceca"), std::move(arguments)}).value().exitCode;
    };
    ASSERT_EQ(practiceca({"init", folder.path("ca")}), 0);
    // The file is UTF-8 and ends with a line break, while the key is opened below with the cp866
    // form: the program has to drop the break and convert.
    folder.write("pass", "секрет\n");
    ASSERT_EQ(practiceca({"enrol", folder.path("ca"), folder.path("bank"), "--name", "Bank", "--password-file",
                          folder.path("pass")}),
              0);
    EXPECT_FALSE(Keys::load(folder.path("bank/"), "секрет"_dos)->empty());
    ASSERT_EQ(practiceca({"revoke", folder.path("ca"), folder.path("bank/cert.pem")}), 0);
    EXPECT_TRUE(folder.exists("ca/crl/list.pem"));
    // The authority opens, but "issue" has two words instead of four, so the result is 2 for bad
    // usage and not 1.
    EXPECT_EQ(practiceca({"issue", folder.path("ca")}), 2);
}

}  // namespace
