/*
 * Tests the services that the queue library offers to other modules: coding and decoding of rows
 * and files, loading of the crypto module, and the remembered key. Each one is fetched by its
 * contract through core::getFunction, so the tests cover the binding as well as the result. The
 * fixture loads the crypto module before each test, and a test then sets rights, rows or files and
 * checks which calls succeed.
 */
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "modules/queuedesk/tests/screens_fixture.h"

#include <future>

namespace queuedesk {
namespace {

using account::Right;
using contracts::CodingResult;

/// Through the real plug-in, bound by name.
class Services : public Screens {
protected:
    Services() { EXPECT_TRUE(service(contracts::kLoadCryptoDll)()); }

    // The signature is deduced from the contract, so a test gets a typed pointer without a cast.
    template <class Signature>
    static Signature* service(core::Export<Signature> contract)
    {
        return core::getFunction(contracts::kQueueLibrary, contract);
    }
};

// The service works on the current row, which is the one queued last. The first row therefore
// stays at 2 while the second goes from 2 to 0 and counts as coded. The third starts at 12 and
// ends at 4: its status has changed, yet the answer is false.
TEST_F(Services, SingleRowCountsAsCodedOnlyWhenItIsReady)
{
    share();
    queueWithStatus(kAnySignatureType, 2, {});
    queueWithStatus(kAnySignatureType, 2, {});
    auto* code = service(contracts::kCodeSingle);
    EXPECT_FALSE(code(queue(), kDirector, "wrong", false));
    EXPECT_TRUE(code(queue(), kDirector, kPassword, false));

    queueWithStatus(kPaymentType, 12, {});
    EXPECT_FALSE(code(queue(), kDirector, kPassword, false));
    EXPECT_THAT(columnOf("STAT"), ElementsAre("2", "0", "4"));
}

TEST_F(Services, FileIsCodedForTheSessionThread)
{
    folder.write(kSend + "session1.key", "secret");
    std::string result = "untouched";
    auto* code = service(contracts::kMakeSingleCode);
    // Neither a wrong password nor a missing right to sign may touch the result, which is checked
    // after both refusals.
    EXPECT_EQ(code(kDirector, "wrong", "session1.key", result), CodingResult::NotDone);
    setRights(Right::Decode);
    EXPECT_EQ(code(kDirector, kPassword, "session1.key", result), CodingResult::NotDone);
    EXPECT_EQ(result, "untouched");

    setRights(Right::Sign);
    // The call is made on another thread while this one polls. The zero wait only asks for the
    // state, so the test thread is not blocked as it would be by get(), which is called once the
    // answer is there.
    auto call = std::async(std::launch::async, [&] { return code(kDirector, kPassword, "session1.key", result); });
    ASSERT_TRUE(test::waitUntil([&] { return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(call.get(), CodingResult::Done);
    // The result is the name of the coded file within the send folder, not its contents.
    EXPECT_EQ(bank.decode(folder.read(kSend + result)), "secret");

    folder.write(kSend + "longer than a queued name.key", "long");
    EXPECT_EQ(code(kDirector, kPassword, "longer than a queued name.key", result), CodingResult::Done);
    EXPECT_EQ(bank.decode(folder.read(kSend + result)), "long");
}

TEST_F(Services, FileOfAnyLengthIsDecoded)
{
    const std::string plain(0x10000, 'x');  // 0 in sixteen bits
    folder.write(kReceive + "good.ans", fromBank(plain));
    folder.write(kReceive + "bad.ans", "noise");
    // Decoding a file succeeds without any right, unlike decoding the current row of a base in the
    // next test.
    setRights(Right::None);

    std::string result;
    auto* decode = service(contracts::kMakeSingleDecode);
    EXPECT_EQ(decode(kDirector, kPassword, "bad.ans", result), CodingResult::NotDone);
    ASSERT_EQ(decode(kDirector, kPassword, "good.ans", result), CodingResult::Done);
    EXPECT_EQ(folder.read(kReceive + result), plain);
}

TEST_F(Services, CurrentRowOfABaseNeedsTheRightOfItsDirection)
{
    auto* code = service(contracts::kMakeOneCode);
    auto* decode = service(contracts::kMakeOneDecode);
    // The base is still empty, so there is no current row to code.
    EXPECT_EQ(code(QueueBase::Outgoing, kDirector, kPassword), CodingResult::NotDone);

    queueWithStatus(kAnySignatureType, 2, {});
    receiveAnswer("a.ans", fromBank("text"));
    setRights(Right::Sign);
    EXPECT_EQ(code(QueueBase::Outgoing, kDirector, kPassword), CodingResult::Done);
    EXPECT_EQ(decode(QueueBase::Incoming, kDirector, kPassword), CodingResult::NotDone);

    setRights(Right::Decode);
    EXPECT_EQ(decode(QueueBase::Incoming, kDirector, "wrong"), CodingResult::NotDone);
    // The decode filter refuses the row until it has been decoded, even after an attempt with a
    // wrong password.
    EXPECT_FALSE(service(contracts::kFilterDecode)(queue(QueueBase::Incoming)));
    EXPECT_EQ(decode(QueueBase::Incoming, kDirector, kPassword), CodingResult::Done);
    EXPECT_TRUE(service(contracts::kFilterDecode)(queue(QueueBase::Incoming)));
    // receiveAnswer has set the read flag to "1", and decoding leaves the row accepted by this
    // filter too.
    EXPECT_TRUE(service(contracts::kMyUnReadSend)(queue(QueueBase::Incoming)));
}

TEST_F(Services, MissingModuleIsReportedOnlyWhenAskedFor)
{
    setSetting("Interface", "CODE_DLL", "absent.dll");
    // The fixture has already loaded a module, so this call shows that the changed setting is read
    // again.
    EXPECT_FALSE(service(contracts::kLoadCryptoDll)());
    queueWithStatus(kAnySignatureType, 2, {});

    // The last argument asks for messages. With false the failure is silent, so the two errors at
    // the end come from the call with true and from kSetCode.
    EXPECT_FALSE(service(contracts::kCodeSingle)(queue(), kDirector, kPassword, false));
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_FALSE(service(contracts::kCodeSingle)(queue(), kDirector, kPassword, true));
    service(contracts::kSetCode)("caption", "");
    EXPECT_THAT(boxes.errors, ElementsAre(testing::HasSubstr("absent"), testing::HasSubstr("absent")));
}

TEST_F(Services, KeyIsRememberedUntilForgotten)
{
    EXPECT_FALSE(service(contracts::kGetSave)());
    service(contracts::kSetSave)(contracts::KeyAnswer{kDirector, kPassword});
    EXPECT_THAT(service(contracts::kGetSave)(), testing::Optional(testing::FieldsAre(kDirector, kPassword)));
    // An empty optional erases the key here, and is also what kGetSave answers when none is kept.
    service(contracts::kSetSave)(std::nullopt);
    EXPECT_FALSE(service(contracts::kGetSave)());
}

}  // namespace
}  // namespace queuedesk
