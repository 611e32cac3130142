/*
 * Puts files from the bank into the incoming queue and decodes them, with the prompt or silently,
 * then checks the queue's columns, the files in the receiving folder and the boxes shown. The
 * bank's name in the settings decides whether a document counts as signed by the bank, so the
 * tests change its spelling to get a doubtful one. Damaged files and a wrong password show which
 * failures end a run and which touch a single row.
 */
#include "crypto/gamma/tests/support/token_user.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"

namespace sealgamma {
namespace {

using account::QueueBase;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kAcceptanceType = 40;
const std::string kOtherSpelling = "Учёбный банк"_dos;

class Decoding : public testing::Test, protected TokenUser {
protected:
    void decode(const std::string& password = kPassword)
    {
        contracts::CryptoTask task = taskFor(QueueBase::Incoming, {kDirector, password});
        entry(contracts::kDecodeFunc)(task);
    }

    bool decodeSilently(const std::string& signer = kDirector)
    {
        // The task carries no signer or password here; both come in keyPass, as remembered ones
        // do.
        contracts::CryptoTask task = taskFor(QueueBase::Incoming, {});
        contracts::CryptoKeyPass keyPass{DOS2WIN(signer), kPassword};
        entry(contracts::kDecodeFuncExt)(task, keyPass);
        return keyPass.done;
    }

    static test::Texts decodedNames() { return columnOf("DEST", QueueBase::Incoming); }
    [[nodiscard]] test::Texts filesReceived() const
    {
        test::Texts names;
        for (const platform::FileInfo& file : platform::listFolder(platform::storedPath(folder.path(kReceive))))
            names.push_back(file.name);
        return names;
    }

    // The wait box must be closed again after every test, also where decoding failed or was
    // refused.
    void TearDown() override { EXPECT_FALSE(boxes.waiting); }
};

TEST_F(Decoding, TakesWhatTheBankSignedAndAsksAboutAnyOther)
{
    receive("a.req", fromBank("statement"));
    decode();
    EXPECT_THAT(decodedNames(), ElementsAre("_a.req"));
    EXPECT_EQ(folder.read(kReceive + "_a.req"), "statement");
    // The length of the decoded text: "statement" has 9 characters.
    EXPECT_THAT(columnOf("LENDST", QueueBase::Incoming), ElementsAre("9"));
    EXPECT_THAT(boxes.waits, ElementsAre("Подождите немного"));
    ASSERT_EQ(prompts.size(), 1U);
    EXPECT_EQ(prompts[0].purpose, contracts::KeyPurpose::Decoding);

    // The bank's name as the settings spell it, which finds the key but is not its name.
    setSetting("SetCPC", "IdentRSA", win(kOtherSpelling));
    receive("b.req", fromBank("doubtful"));
    // The answer 0 declines. The row then stays undecoded and no _b.req may be left behind,
    // although the verdict comes only after the file has been decoded.
    boxes.answers = {0};
    decode();
    EXPECT_THAT(boxes.questions, ElementsAre("Документ 'Выписка' подписан не банком\nПродолжать ?"));
    EXPECT_THAT(decodedNames(), ElementsAre("_a.req", ""));
    EXPECT_THAT(filesReceived(), ElementsAre("_a.req", "a.req", "b.req"));

    // The declined row is taken up again by the next run; with consent the text is kept and a
    // block about the signatures is added below it.
    boxes.answers = {1};
    decode();
    EXPECT_THAT(decodedNames(), ElementsAre("_a.req", "_b.req"));
    const std::string text = platform::toUtf8(folder.read(kReceive + "_b.req"));
    EXPECT_THAT(text, testing::StartsWith("doubtful\r\n\r\n  ******************** Информация"));
    EXPECT_THAT(text, EndsWith("\r\n  " + std::string(71, '*') + "\r\n"));
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Decoding, SilentRunPassesOverWhatTheBankDidNotSign)
{
    // The remembered password is in the code page of the settings, as the prompt gives it.
    receive("a.req", fromBank("statement"));
    // The flag is false here although the document was decoded, and true below for a signer that
    // is not in the list.
    EXPECT_FALSE(decodeSilently());
    EXPECT_THAT(decodedNames(), ElementsAre("_a.req"));

    setSetting("SetCPC", "IdentRSA", win(kOtherSpelling));
    receive("b.req", fromBank("doubtful"));
    // Cannot be decoded at all, whereas b.req decodes but is not taken, as nobody can be asked.
    // Both rows stay open without a word.
    receive("c.req", "damaged");
    EXPECT_FALSE(decodeSilently());
    EXPECT_THAT(decodedNames(), ElementsAre("_a.req", "", ""));
    EXPECT_THAT(filesReceived(), ElementsAre("_a.req", "a.req", "b.req", "c.req"));
    EXPECT_TRUE(boxes.errors.empty() && boxes.questions.empty() && boxes.messages.empty() && prompts.empty());

    EXPECT_TRUE(decodeSilently("Кассир"_dos));
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Decoding, WrongPasswordEndsTheRunAtTheFirstRow)
{
    receive("a.req", fromBank("one"));
    receive("b.req", fromBank("two"));
    decode("не тот"_dos);
    // One message for two waiting documents shows that the run stopped at the first and did not
    // try the password again.
    EXPECT_THAT(boxes.messages, ElementsAre("Пароль не верен !"));
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(decodedNames(), ElementsAre("", ""));
    EXPECT_THAT(filesReceived(), ElementsAre("a.req", "b.req"));

    boxes.clear();
    // A damaged document, unlike a wrong password, costs only its own row: the two before it are
    // decoded and one error is told.
    receive("c.req", "damaged");
    decode();
    EXPECT_THAT(decodedNames(), ElementsAre("_a.req", "_b.req", ""));
    EXPECT_THAT(boxes.errors, ElementsAre(HasSubstr("при операции Расшифровка файла")));
}

TEST_F(Decoding, AcceptanceNamesTheSignersOfItsPart)
{
    addType({{"TYPE", "40"}, {"ACPT", "1"}});
    // The part carries a signature of its own inside the document, and its signers are the ones
    // named in the header line.
    const std::string part = bankSign("request");
    receive("a.req", fromBank("head\r\nPAYMENT\r\n" + part), kAcceptanceType);
    receive("b.req", fromBank("head\r\nno part"), kAcceptanceType);
    decode();
    EXPECT_EQ(folder.read(kReceive + "_a.req"), "$" + kBank + "|\nhead\r\nPAYMENT\r\n" + part);
    // Without a payment line the header is still written, but names nobody.
    EXPECT_EQ(folder.read(kReceive + "_b.req"), "$\nhead\r\nno part");
    // The scratch file of the check must be gone; the lock file is the only temporary one that may
    // remain.
    EXPECT_THAT(platform::listFolder(platform::storedPath(folder.path(kUser)), "*.tmp"),
                testing::Each(testing::Field(&platform::FileInfo::name, "zbr_lock.tmp")));
}

}  // namespace
}  // namespace sealgamma
