#include "crypto/alpha/tests/support/module_user.h"
#include "crypto/beta/tests/support/carrier_user.h"
#include "crypto/delta/tests/support/certificate_user.h"
#include "platform/certs/certs.h"

namespace {

using account::QueueStatus;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr int kAcceptanceType = 40;

/// What every certificate module does with a document that two signers share: the first signature alone leaves it
/// for the second, the second sends it, and the bank reads the document with both signatures over it.
template <class User>
void signTwiceThenEncrypt(int type, std::string_view signedPrefix, bool withGuid)
{
    User user;
    user.addType({{"TYPE", std::to_string(kAcceptanceType)}, {"STAT", "12"}, {"ACPT", "1"}});
    const std::string name = user.queueDocument(type, "[PAYMENT]\nSUM = 100\nbegin 644 accept\n#0V%C\n`\nend\n");
    const std::string source = user.folder.read(User::kSend + name);

    user.signAs(User::kDirector);
    EXPECT_EQ(user.row().status(), QueueStatus::NeedsSecondSignature);
    EXPECT_EQ(user.row().dest(), "_" + name);
    EXPECT_EQ(user.row().sendNumber(), 1);
    EXPECT_EQ(user.row().destLength(), 0);
    EXPECT_TRUE(platform::certs::isSignedMessage(user.sentFile()));

    user.signAs(User::kAccountant);
    EXPECT_EQ(user.row().status(), QueueStatus::Ready);
    EXPECT_EQ(user.row().destLength(), std::ssize(user.sentFile()));
    EXPECT_EQ(user.row().guid().empty(), !withGuid);
    const auto read = static_cast<const test::CertificateModuleUser&>(user).atBank(user.sentFile(),
                                                                                   {&user.director, &user.accountant});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->content, std::string(signedPrefix) + source);
    EXPECT_THAT(read->validSigners(),
                UnorderedElementsAre(platform::toUtf8(user.director.certificate().subjectLine()),
                                     platform::toUtf8(user.accountant.certificate().subjectLine())));
    EXPECT_THAT(user.boxes.errors, IsEmpty());
}

TEST(CertificateModules, SignTwiceAndEncryptForTheBankAtTheLastSignature)
{
    for (const int type : {test::UserFolder::kPaymentType, kAcceptanceType}) {
        SCOPED_TRACE(type);
        // sealalpha takes the accepted part out of an acceptance document, which its own tests show.
        if (type != kAcceptanceType) {
            SCOPED_TRACE("sealalpha");
            signTwiceThenEncrypt<sealalpha::SignatureUser>(type, "SendNumber=1\r\n", true);
        }
        {
            SCOPED_TRACE("sealbeta");
            signTwiceThenEncrypt<sealbeta::CarrierUser>(type, "SendNumber=1\r\n", false);
        }
        {
            SCOPED_TRACE("sealdelta");
            signTwiceThenEncrypt<sealdelta::CertificateUser>(type, "", false);
        }
    }
}

}  // namespace
