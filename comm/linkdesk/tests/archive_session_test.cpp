// Received archives through the real queuedesk and crypto module, stopped anywhere, and the session after.

#include "account/user.h"
#include "comm/linkdesk/queues/received_archives.h"
#include "comm/linkdesk/tests/session_fixture.h"
#include "comm/linkdesk/tests/zip_writer.h"
#include "contracts/crypto_module.h"
#include "contracts/queue_services.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/file_system.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/folder_syncs/folder_syncs.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace {

using account::QueueBase;
using contracts::RunResult;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class ArchiveSession : public test::SessionFixture {
protected:
    static constexpr int kCompanion = 1, kArchive = 2;

    ArchiveSession()
    {
        plan.run = [](const contracts::SeansBlock&) { return RunResult::Completed; };
    }

    /// What the session's received queue leaves after the bank has sent an archive and its companion.
    void receiveArchive(std::string_view companionBytes)
    {
        logIn();
        for (const auto& entry : std::filesystem::directory_iterator(folder.path(kReceive)))
            std::filesystem::remove_all(entry.path());
        test::writeZip(folder.path(kReceive + "a.zip"), {{"one", "1"}, {"two", "2"}, {"three", "3"}});
        folder.write(kReceive + "a.sig", companionBytes);

        account::QueryTable& auxiliary = queue(QueueBase::Auxiliary);
        while (auxiliary.getFirst())
            ASSERT_TRUE(auxiliary.deleteRecord());
        add(kArchive, "a.zip");
        add(kCompanion, "a.sig");
    }

    static void add(int status, std::string_view source)
    {
        const account::QueueRow row = queue(QueueBase::Auxiliary).row();
        row.clear();
        row.setStatus(account::QueueStatus{status});
        row.setType(801);
        row.setSource(source);
        row.setDest("KEY");
        ASSERT_TRUE(row.table().insertRecord());
    }

    /// Every name of the receive folder, drafts too, with the contents of the counted files.
    [[nodiscard]] test::Texts receiveFolder() const
    {
        test::Texts names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path(kReceive))) {
            const std::string name = entry.path().filename().string();
            if (name != "counter.dat")
                names.push_back(name.starts_with("c0") ? name + ":" + folder.read(kReceive + name) : name);
        }
        std::ranges::sort(names);
        return names;
    }

    /// The next session, with nothing new from the bank.
    void restart()
    {
        logIn();
        EXPECT_EQ(runUnattended(), 0);
    }

    /// The archive step as the session runs it, in another process, with a fault armed at its `at`th file event.
    /// The decoding does not count among the events, as it is the crypto module's.
    bool unpackWithFaultAt(int at, const std::function<void(int)>& arm)
    {
        logIn();
        test::fileEventsSince(true);
        arm(at);
        account::QueryTable auxiliary(QueueBase::Auxiliary);
        linkdesk::unpackReceivedArchives(auxiliary, [&](std::string_view name) -> std::optional<std::string> {
            const int seen = test::fileEventsSince();
            test::clearFileFaults();
            std::string plain;
            auto* decode = core::getFunction(contracts::kQueueLibrary, contracts::kMakeSingleDecode);
            const auto result = decode(kAccountant, kPassword, name, plain);
            test::fileEventsSince(true);
            arm(std::max(at - seen, 0));
            return result == contracts::CodingResult::Done ? std::optional(plain) : std::nullopt;
        });
        return true;
    }

    void expectUnpackedAfterRestart()
    {
        restart();
        EXPECT_EQ(receiveFolder(), unpacked);
        EXPECT_THAT(columnOf("STAT", QueueBase::Auxiliary), ElementsAre("4", "4"));
    }

    const test::Texts unpacked{"a.sig", "a.zip", "c00001.req:1", "c00002.req:2", "c00003.req:3"};
};

TEST_F(ArchiveSession, IsUnpackedOnceWhereverItWasStopped)
{
    const std::string companion = fromBank("vouched for");
    const int points = test::runAtEachKillPoint({
        .prepare = [&] { receiveArchive(companion); },
        .run = [this](int killAt) { return unpackWithFaultAt(killAt, test::dieAtFileEvent); },
        .check = [this](bool) { expectUnpackedAfterRestart(); },
    });
    EXPECT_GT(points, 20);
}

// The start, which has no key for the companion, finishes an unpacking whose files were extracted and drops the
// work of one that was not: the receive folder and both rows are as after a whole unpacking, or as before it began.
TEST_F(ArchiveSession, AStartFinishesWhatAStopCutShort)
{
    const std::string companion = fromBank("vouched for");
    const test::Texts before{"a.sig", "a.zip"};
    int finished = 0;
    const int points = test::runAtEachKillPoint({
        .prepare = [&] { receiveArchive(companion); },
        .run = [this](int killAt) { return unpackWithFaultAt(killAt, test::dieAtFileEvent); },
        .check =
            [&](bool) {
                logIn();
                core::getFunction(contracts::kSessionLibrary, contracts::kSettleArchives)();
                if (receiveFolder() == unpacked) {
                    ++finished;
                    EXPECT_THAT(columnOf("STAT", QueueBase::Auxiliary), ElementsAre("4", "4"));
                } else {
                    EXPECT_EQ(receiveFolder(), before);
                    EXPECT_THAT(columnOf("STAT", QueueBase::Auxiliary), ElementsAre("2", "1"));
                }
                expectUnpackedAfterRestart();
            },
    });
    EXPECT_GT(points, 20);
    EXPECT_GT(finished, 5);
}

TEST_F(ArchiveSession, IsUnpackedOnceWhereverTheDiskFailed)
{
    const std::string companion = fromBank("vouched for");
    for (const int error : {EIO, ENOSPC}) {
        const int points = test::runAtEachFailPoint({
            .error = error,
            .prepare = [&] { receiveArchive(companion); },
            .run =
                [this](int failAt, int error) {
                    return unpackWithFaultAt(failAt, [error](int at) { test::failAtFileEvent(at, error); });
                },
            .check = [this](int, bool) { expectUnpackedAfterRestart(); },
        });
        EXPECT_GT(points, 20);
    }
}

TEST_F(ArchiveSession, PutsEveryNameThatItMakesOnTheDisk)
{
    receiveArchive(fromBank("vouched for"));
    const test::FolderSyncs syncs;

    EXPECT_EQ(runUnattended(), 0);

    EXPECT_EQ(receiveFolder(), unpacked);
    EXPECT_TRUE(syncs.saw(folder.path(kReceive + "ca.zip"), "00003"));
    EXPECT_TRUE(syncs.saw(folder.path(kReceive + "ca.zip"), "unpack.lst"));
    for (const char* name : {"c00001.req", "c00002.req", "c00003.req"})
        EXPECT_TRUE(syncs.saw(folder.path(kReceive), name)) << name;
}

// Nothing is asked of the companion, since no answer would unpack an archive that the bank did not vouch for.
TEST_F(ArchiveSession, NeedsACompanionThatTheBankSigned)
{
    receiveArchive(bank.encrypt("not vouched for", {kAccountant}));
    boxes.clear();
    boxes.answers = {1};

    EXPECT_EQ(runUnattended(), 0);

    EXPECT_THAT(boxes.questions, IsEmpty());
    EXPECT_THAT(columnOf("STAT", QueueBase::Auxiliary), ElementsAre("3", "3"));
    EXPECT_THAT(receiveFolder(), ElementsAre("a.sig", "a.zip"));
}

// The module's verdict decides, not the words that the companion happens to hold.
TEST_F(ArchiveSession, ACompanionThatTheBankSignedIsTrustedWhateverItSays)
{
    receiveArchive(fromBank(contracts::kNotSignedByBankNotice));

    EXPECT_EQ(runUnattended(), 0);

    EXPECT_EQ(receiveFolder(), unpacked);
    EXPECT_THAT(boxes.questions, IsEmpty());
}

}  // namespace
