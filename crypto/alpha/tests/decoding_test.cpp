/*
 * Checks which incoming answers are decoded, refused or put to the user, depending on who signed
 * them. receiveAnswer puts an encrypted answer into the incoming queue, decodeAs runs over that
 * queue, and decoded() reads the file that the row's DEST names. A signature of the bank that
 * fails its check gives an error, while an answer without the bank's signature is skipped in a
 * silent run and asked about otherwise.
 */
#include "account/queue_row.h"
#include "crypto/alpha/tests/certificate_user.h"
#include "platform/certs/authority.h"
#include "platform/os/file_system.h"

namespace sealalpha {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr std::string_view kStatement = "Выписка по счёту\r\n";

class Decoding : public CertificateUser {
protected:
    // An empty DEST means that the row was not decoded and gives an empty string. An index past
    // the last row throws from at().
    [[nodiscard]] std::string decoded(std::size_t index) const
    {
        const std::string dest = columnOf("DEST", account::QueueBase::Incoming).at(index);
        return dest.empty() ? std::string() : folder.read(kReceive + dest);
    }

    /// The bank's answer with the bank's content altered after it was signed.
    [[nodiscard]] std::string alteredAnswer() const
    {
        using namespace platform::certs;
        std::string signedBytes = sign(std::string(kStatement), bank.keys(), bank.certificate()).value();
        // Flips the lowest bit of one content byte inside the signed message. This comes before
        // encryption, so the answer still decrypts and fails only at the signature check.
        signedBytes[signedBytes.find("Выписка")] ^= 1;
        Recipients recipients;
        EXPECT_EQ(recipients.add(director.certificate(), Trust::ofCarrier(director.carrier).value()), Code::Ok);
        return recipients.encrypt(signedBytes).value();
    }

    /// Someone whom the bank's authority does not know, under a certificate with the bank's serial number.
    [[nodiscard]] test::Party impostor()
    {
        const std::string serial = bank.certificate().record().serialNumber.bytes();
        return stranger.enrol("impostor", "Учебный банк", {.serialNumber = serial});
    }

    // A second authority with its own parties, separate from the pki of the fixture.
    test::Pki stranger;
};

TEST_F(Decoding, TakesSilentlyOnlyWhatTheBankItselfSigned)
{
    const test::Party other = stranger.enrol("other", "Посторонний");
    const test::Party fake = impostor();
    // The bank's signature is enough beside another one, in either order. Three of the six cases
    // are decoded, which is the + 3 in the folder count at the end: six received files and three
    // decoded ones make nine.
    const struct {
        std::string bytes;
        bool decoded;
    } cases[] = {
        {answer(kStatement, {&bank}), true},         {answer(kStatement, {&bank, &other}), true},
        {answer(kStatement, {&other, &bank}), true}, {answer(kStatement, {&fake}), false},
        {answer(kStatement, {&director}), false},    {answer(kStatement, {}), false},
    };
    for (const auto& answered : cases)
        receiveAnswer(answered.bytes);

    // Here true means a silent run, the reverse of the last argument of signAs.
    decodeAs(kDirector, true);
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(boxes.questions, IsEmpty());
    EXPECT_THAT(boxes.waits, IsEmpty());
    // Row i belongs to case i, since the answers were received in order. DEST is checked too,
    // because an empty string alone could also come from an empty decoded file.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(decoded(i), cases[i].decoded ? std::string(kStatement) : "") << i;
        EXPECT_EQ(columnOf("DEST", account::QueueBase::Incoming).at(i).empty(), !cases[i].decoded) << i;
    }
    // Nothing of what was passed over stays on the disk in plain text.
    EXPECT_EQ(platform::listFolder(folder.path(kReceive)).size(), std::size(cases) + 3);
}

TEST_F(Decoding, FailsOnAlteredContentAndARevokedBank)
{
    receiveAnswer(alteredAnswer());
    decodeAs(kDirector, false);
    EXPECT_THAT(boxes.errors, ElementsAre(HasSubstr("Проверка подписи")));
    EXPECT_EQ(decoded(0), "");

    boxes.clear();
    // With the first row deleted, the next answer becomes row 0 again.
    queue(account::QueueBase::Incoming).getFirst();
    ASSERT_TRUE(queue(account::QueueBase::Incoming).deleteRecord());
    receiveAnswer(answer(kStatement, {&bank}));
    // The answer was signed before the bank was revoked and must still be refused, so what counts
    // is the state at decoding.
    pki.revoke(director, {bank.certificate()});
    decodeAs(kDirector, false);
    EXPECT_THAT(boxes.errors, ElementsAre(HasSubstr("Проверка подписи")));
    EXPECT_EQ(decoded(0), "");
}

TEST_F(Decoding, AsksAboutADocumentThatTheBankDidNotSignAndMarksIt)
{
    receiveAnswer(answer(kStatement, {&director}));
    receiveAnswer(answer(kStatement, {&director}));
    // One answer for each question, in order: 1 goes on with the first document, 0 declines the
    // second. Only the first therefore gets a decoded file.
    boxes.answers = {1, 0};
    decodeAs(kDirector, false);
    EXPECT_THAT(boxes.waits, Contains("Подождите немного"));
    ASSERT_EQ(boxes.questions.size(), 2U);
    EXPECT_EQ(boxes.questions[0], "Документ 'Выписка' подписан не банком\nПродолжать ?");

    const std::string marked = decoded(0);
    EXPECT_TRUE(marked.starts_with(kStatement));
    EXPECT_THAT(marked, HasSubstr("На данном документе отсутствовала подпись банка"_dos));
    constexpr std::string_view banner =
        "\r\n\r\n"
        "  ******************** Информация системы Финдеск *******************\r\n"
        "  ***                                                                 ***\r\n"
        "  ***         На данном документе отсутствовала подпись банка         ***\r\n"
        "  ***                                                                 ***\r\n"
        "  ***********************************************************************\r\n"_dos;
    // The rest must equal the banner exactly: it follows the unchanged content, and nothing comes
    // after it.
    EXPECT_EQ(std::string_view(marked).substr(kStatement.size()), banner);
    EXPECT_EQ(decoded(1), "");
}

TEST_F(Decoding, OpensAnswersToTheCertificateOfTheKeyBeforeAChange)
{
    receiveAnswer(answer(kStatement, {&bank}));
    // false adds a second key to the carrier and keeps the first. The answer above was encrypted
    // before this, so opening it needs the earlier key although cert.pem is then issued anew.
    ASSERT_EQ(entry(contracts::kMakeCarrierKey)(false, director.carrier, WinText::fromBytes(director.password)).code,
              0);
    pki.reissue(director, "Иванов Иван Петрович", "cert.pem");
    decodeAs(kDirector, false);
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_EQ(decoded(0), kStatement);
}

}  // namespace
}  // namespace sealalpha
