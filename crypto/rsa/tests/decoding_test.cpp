/*
 * Puts received files into the incoming queue, runs the decoding entries over them and checks the
 * names, texts and leftovers. What the bank signed is taken without a question; anything else goes
 * to the user, or is passed over when the run is silent. The cases also cover names that point out
 * of the folder, acceptance documents with an inner signed part, and disks that fill up halfway,
 * where a failed row must leave no file behind.
 */
#include "crypto/rsa/tests/module_test.h"
#include "tests/support/full_disk.h"

namespace sealomega {
namespace {

using account::QueueBase;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

class Decoding : public ModuleTest {
protected:
    void decode()
    {
        contracts::CryptoTask task = taskFor(QueueBase::Incoming, {kDirector, kPassword});
        entry(contracts::kDecodeFunc)(task);
    }

    void decodeSilently()
    {
        contracts::CryptoTask task = taskFor(QueueBase::Incoming, {});
        contracts::CryptoKeyPass keyPass{DOS2WIN(kDirector), kPassword};
        entry(contracts::kDecodeFuncExt)(task, keyPass);
    }

    // The client's accountant signs, so the director can decode the text but the bank's signature
    // is missing, which is what raises the question.
    std::string fromStranger(std::string_view text)
    {
        return bank.encrypt(client.sign(text, kAccountant), {kDirector});
    }
    static test::Texts decodedNames() { return columnOf("DEST", QueueBase::Incoming); }

    // A wait window that is still open after a run fails whichever test left it.
    void TearDown() override { EXPECT_FALSE(boxes.waiting); }
};

TEST_F(Decoding, TakesWhatTheBankSigned)
{
    receive("a.req", fromBank("statement"));
    // The bank's signature lies under the accountant's here; it counts even when it is not the
    // outermost.
    receive("b.req", bank.encrypt(client.sign(bank.sign("cosigned", kBank), kAccountant), {kDirector}));
    decode();
    EXPECT_THAT(decodedNames(), ElementsAre("_a.req", "_b.req"));
    EXPECT_THAT(columnOf("LENDST", QueueBase::Incoming), ElementsAre("9", "8"));
    EXPECT_EQ(folder.read(kReceive + "_a.req"), "statement");
    EXPECT_THAT(boxes.waits, ElementsAre("Подождите немного"));
    ASSERT_EQ(prompts.size(), 1U);
    EXPECT_EQ(prompts[0].purpose, contracts::KeyPurpose::Decoding);

    // A row that already has a decoded name is skipped. If it were read again, this text would
    // raise an error.
    folder.write(kReceive + "a.req", "no longer needed");
    decode();
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(boxes.questions, IsEmpty());
}

TEST_F(Decoding, UserDecidesAboutAnotherSigner)
{
    receive("a.req", fromStranger("doubtful"));
    receive("b.req", fromBank("statement"));
    // The first answer stops the whole run, so b.req stays undecoded although the bank signed it.
    // The second run asks about a.req again and, with 1, goes through both.
    boxes.answers = {0, 1};
    decode();
    EXPECT_THAT(boxes.questions, ElementsAre("Документ 'Выписка' подписан не банком\nПродолжать ?"));
    EXPECT_THAT(decodedNames(), ElementsAre("", ""));

    decode();
    EXPECT_THAT(decodedNames(), ElementsAre("_a.req", "_b.req"));
    const std::string text = platform::toUtf8(folder.read(kReceive + "_a.req"));
    EXPECT_THAT(text, StartsWith("doubtful\r\n\r\n  ******************** Информация"));
    EXPECT_THAT(text, HasSubstr("На данном документе отсутствовала подпись банка         ***\r\n"));
    EXPECT_THAT(text, EndsWith("\r\n  " + std::string(71, '*') + "\r\n"));
}

TEST_F(Decoding, SilentRunPassesOverWhatTheBankDidNotSign)
{
    receive("a.req", fromStranger("doubtful"));
    receive("b.req", bank.encrypt("unsigned", {kDirector}));
    receive("c.req", fromBank("statement"));
    receive("d.req", "damaged");
    decodeSilently();
    // Unlike a run with a user, the silent one goes on to the next row after a refusal, so c.req
    // is reached.
    EXPECT_THAT(decodedNames(), ElementsAre("", "", "_c.req", ""));
    EXPECT_THAT(filesIn(kReceive), ElementsAre("_c.req", "a.req", "b.req", "c.req", "d.req"));
    EXPECT_TRUE(boxes.errors.empty() && boxes.questions.empty() && boxes.viewedFiles.empty() && prompts.empty());
}

TEST_F(Decoding, NoticeThatCannotBeAppendedFailsTheRow)
{
    receive("a.req", fromStranger("doubtful"));
    {
        std::optional<test::FullDisk> full;
        // The comma expression fills the disk and then answers 1. The 100 bytes left are enough
        // for the eight of the document but not for the notice after it, and the optional frees
        // the disk before the checks.
        boxes.answerOtherwise = [&full](const std::string&) { return full.emplace(100), 1; };
        decode();
    }
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка создания файла"));
    EXPECT_THAT(decodedNames(), ElementsAre(""));
    EXPECT_THAT(filesIn(kReceive), ElementsAre("a.req"));
}

TEST_F(Decoding, KeyringIsNoDocument)
{
    receive("a.req", client.folder.read("pubring"));
    receive("b.req", fromBank("statement"));
    // An older file under the destination name must not pass for the result of this run. The
    // failed row also ends the run, so b.req is not decoded.
    folder.write(kReceive + "_a.req", "stale");
    decode();
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка при раскодировании документа Выписка"));
    EXPECT_THAT(boxes.viewedFiles, ElementsAre(HasSubstr("File contains key(s).")));
    EXPECT_THAT(decodedNames(), ElementsAre("", ""));
}

TEST_F(Decoding, NameFromThePeerStaysInTheFolder)
{
    receive("a.req", "");
    // This document would decode well if it were reached, so an error can come from nothing but
    // the name.
    folder.write(kUser + "out", fromBank("statement"));
    for (const char* name : {"../out", "..\\out", "c:out", ".."}) {
        boxes.clear();
        queue(QueueBase::Incoming).row().setSource(name);
        ASSERT_TRUE(queue(QueueBase::Incoming).updateRecord());
        decode();
        EXPECT_THAT(boxes.errors, ElementsAre("Ошибка при раскодировании документа Выписка")) << name;
        EXPECT_THAT(decodedNames(), ElementsAre(""));
    }
}

TEST_F(Decoding, LongestNamesGetNamesThatFit)
{
    // The names fill all of 8.3 and differ in the last character alone. If adding the underscore
    // and shortening made them equal, the second text would overwrite the first.
    receive("12345678.ab1", fromBank("one"));
    receive("12345678.ab2", fromBank("two"));
    decode();
    const test::Texts names = decodedNames();
    EXPECT_EQ(folder.read(kReceive + names.at(0)), "one");
    EXPECT_EQ(folder.read(kReceive + names.at(1)), "two");
}

TEST_F(Decoding, AcceptanceNamesTheGoodSignersOfItsInnerPart)
{
    addType({{"TYPE", "40"}, {"ACPT", "1"}});
    const std::string inner = client.sign(bank.sign("request", kBank), kDirector);
    const std::string good = "head\r\n" + inner;
    // The last letter of the inner text is changed before the bank signs the whole, so the outer
    // signature holds while both inner ones fail.
    const std::string forged = good.substr(0, good.size() - 1) + "T";
    receive("a.req", fromBank(good), 40);
    receive("b.req", fromBank(forged), 40);
    receive("c.req", fromBank("head\r\nplain"), 40);
    decode();

    // The good inner signers go in front, outermost first, between a star and bars. The forged
    // document is delivered too, but without any names.
    EXPECT_EQ(folder.read(kReceive + "_a.req"), "*" + kDirector + "|" + kBank + "|" + good);
    EXPECT_EQ(folder.read(kReceive + "_b.req"), forged);
    EXPECT_THAT(decodedNames(), ElementsAre("_a.req", "_b.req", "_c.req"));
    EXPECT_THAT(filesIn(kUser, "????????.tmp"), testing::Each("zbr_lock.tmp"));
}

TEST_F(Decoding, AcceptanceThatCannotTakeItsSignersFailsTheRow)
{
    addType({{"TYPE", "40"}, {"ACPT", "1"}});
    const std::string document = "head\r\n" + client.sign(bank.sign("request", kBank), kDirector);
    // A stranger's signature is needed here because the question it raises is the hook for filling
    // the disk.
    receive("a.req", fromStranger(document), 40);
    {
        // The disk fills up while the user is asked about the signature: there is room for the decoded document,
        // but not for the names in front of it.
        std::optional<test::FullDisk> full;
        boxes.answerOtherwise = [&](const std::string&) { return full.emplace(document.size()), 1; };
        decode();
    }
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка копирования файла"));
    EXPECT_THAT(decodedNames(), ElementsAre(""));
    EXPECT_THAT(filesIn(kReceive), ElementsAre("a.req"));
}

TEST_F(Decoding, DigestsAFile)
{
    // There is one byte more than the 16 of an MD5 digest. The fill with 'x' proves that the
    // closing zero is written by the call.
    unsigned char digest[17];
    std::ranges::fill(digest, 'x');
    EXPECT_EQ(entry(contracts::kGetMd5)(digest, folder.path("absent")), 1);
    EXPECT_EQ(entry(contracts::kGetMd5)(digest, folder.write("empty", "")), 0);
    // This is the well-known MD5 of no bytes at all.
    EXPECT_THAT(digest,
                ElementsAre(0xD4, 0x1D, 0x8C, 0xD9, 0x8F, 0, 0xB2, 4, 0xE9, 0x80, 9, 0x98, 0xEC, 0xF8, 0x42, 0x7E, 0));
}

}  // namespace
}  // namespace sealomega
