// A refusal of the bank's demand and its cancellation, killed or cut off from the power at each step, and what the
// next start and the bank then find.

#include "modules/acceptdesk/decisions.h"

#include "account/leftovers.h"
#include "account/query_table.h"
#include "account/user.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "modules/acceptdesk/accept_request.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/records/tests/power_cuts.h"
#include "tests/support/exchange/exchange.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/folders.h"
#include "tests/support/second_process.h"
#include "tests/support/user/message_boxes.h"
#include "view/messages.h"

#include <gmock/gmock.h>
#include <sys/mman.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

using account::QueueBase;
using account::QueueStatus;
using test::Exchange;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr int kAcceptanceType = 41;
constexpr int kRefusalType = 42;
const std::string kReason = "Нет договора"_dos;

account::QueueRow prepared()
{
    account::QueryTable& queue = *account::openBase(QueueBase::Outgoing);
    EXPECT_TRUE(queue.getFirst());
    return queue.row();
}

std::string textOf(const account::QueueRow& row)
{
    return platform::readFile(account::getSendPath() + row.source()).value_or("");
}

std::string firstLineOf(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

void signAs(const std::string& signer)
{
    core::getFunction(contracts::kQueueLibrary, contracts::kMakeOneCode)(QueueBase::Outgoing, signer,
                                                                         test::Practice::kPassPhrase);
}

/// As the button of the document's window does it, on the row that the preparation screen stands on.
void reverse()
{
    account::setCurQuery(QueueBase::Outgoing);
    const account::QueueRow row = prepared();
    acceptdesk::reverseDecision(account::getSendPath() + row.source(), row.type(), row.comment(), kReason);
}

/// The whole of what opening the document and pressing its button does: the window shows the unwrapped copy, which
/// lives as long as the window, and the decision follows once it has closed.
void openAndReverse()
{
    account::setCurQuery(QueueBase::Outgoing);
    {
        const account::QueueRow row = prepared();
        // Without its copy no window opens, and there is nothing to decide.
        if (const acceptdesk::TAcceptRequest shown(account::getSendPath() + row.source(), row.type()); !shown)
            return;
    }
    reverse();
}

/// The next start, long after: the queues opened afresh, and the sweep of what a stop left.
void restart()
{
    account::initAllBase();
    account::sweepLeftovers(std::chrono::seconds(-2));
}

/// Every file of a folder, drafts too.
std::set<std::string> filesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const platform::FileInfo& file : platform::listFolder(folder))
        if (!file.isFolder)
            names.insert(file.name);
    for (std::string& draft : platform::draftsIn(folder))
        names.insert(std::move(draft));
    return names;
}

/// The files of a folder and of the folders in it, by their names there.
std::map<std::string, std::string> bytesIn(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    const auto add = [&](const std::filesystem::path& file, const std::string& name) {
        std::ifstream in(file, std::ios::binary);
        files[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (item.is_regular_file())
            add(item.path(), item.path().filename().string());
        else if (item.is_directory())
            for (const auto& inner : std::filesystem::directory_iterator(item.path()))
                if (inner.is_regular_file())
                    add(inner.path(), (item.path().filename() / inner.path().filename()).string());
    }
    return files;
}

/// Makes a folder hold what a power cut left, as written to `left`: files that differ are replaced, the rest kept.
void takeOver(const std::string& left, const std::string& folder)
{
    const auto wanted = bytesIn(left);
    for (const auto& [name, bytes] : bytesIn(folder)) {
        if (!wanted.contains(name))
            std::filesystem::remove(std::filesystem::path(folder) / name);
    }
    const auto present = bytesIn(folder);
    for (const auto& [name, bytes] : wanted) {
        if (const auto found = present.find(name); found == present.end() || found->second != bytes)
            std::ofstream(std::filesystem::path(folder) / name, std::ios::binary | std::ios::trunc) << bytes;
    }
}

/// The calls that a second process logged, handed back through memory that the fork shares.
class SharedLog {
public:
    SharedLog() : memory_(mmap(nullptr, kCapacity, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) {}
    ~SharedLog()
    {
        if (memory_ != MAP_FAILED)
            munmap(memory_, kCapacity);
    }
    SharedLog(const SharedLog&) = delete;
    SharedLog& operator=(const SharedLog&) = delete;

    bool keep(const records::test::FileCallLog& log)
    {
        const std::string bytes = log.bytes();
        if (memory_ == MAP_FAILED || bytes.size() + sizeof(std::size_t) > kCapacity)
            return false;
        std::memcpy(static_cast<char*>(memory_) + sizeof(std::size_t), bytes.data(), bytes.size());
        *static_cast<std::size_t*>(memory_) = bytes.size();
        return true;
    }

    [[nodiscard]] std::vector<records::test::FileCallLog::Entry> entries() const
    {
        const char* at = static_cast<const char*>(memory_);
        return records::test::FileCallLog::fromBytes(
            std::string(at + sizeof(std::size_t), *static_cast<const std::size_t*>(memory_)));
    }

private:
    static constexpr std::size_t kCapacity = 4 << 20;
    void* memory_;
};

class Decisions : public testing::Test {
protected:
    Decisions()
    {
        exchange.bank().queueSampleDemand();
        EXPECT_EQ(Exchange::runSession(), 0);
        EXPECT_TRUE(account::openBase(QueueBase::Incoming)->getLast());
        core::getFunction(contracts::kQueueLibrary, contracts::kMakeOneDecode)(QueueBase::Incoming, Exchange::kDirector,
                                                                               test::Practice::kPassPhrase);
    }

    /// The demand in preparation alone, as an acceptance or already refused, and with the director's signature.
    void prepare(bool refused, bool isSigned)
    {
        account::QueryTable& queue = *account::openBase(QueueBase::Outgoing);
        while (queue.getFirst())
            ASSERT_TRUE(account::deleteTask(QueueBase::Outgoing));
        account::QueryTable& received = *account::openBase(QueueBase::Incoming);
        ASSERT_TRUE(received.getLast());
        ASSERT_TRUE(acceptdesk::forwardRequest(received.row()));
        accepted = textOf(prepared());
        if (refused)
            reverse();
        ASSERT_EQ(prepared().type(), refused ? kRefusalType : kAcceptanceType);
        if (isSigned)
            signAs(Exchange::kDirector);
        before = prepared().status();
        userFiles = filesIn(account::getUserPath());
    }

    /// After a restart: one row, and its text the acceptance or the refusal that the row says, with no file beside
    /// them that the stop left. Whether the decision was made.
    bool expectOneDecision(bool refused, bool isSigned)
    {
        EXPECT_THAT(Exchange::columnOf(QueueBase::Outgoing, "ID"), testing::SizeIs(1));
        const account::QueueRow row = prepared();
        const std::string text = textOf(row);
        const bool isRefusal = row.type() == kRefusalType;
        if (isRefusal != refused) {
            EXPECT_EQ(row.dest(), "");
            EXPECT_EQ(row.status(), isSigned ? QueueStatus::NeedsBothSignatures : before);
        } else {
            EXPECT_EQ(row.status(), before);
        }
        if (isRefusal) {
            EXPECT_THAT(row.comment(), StartsWith("Отказ "_dos));
            EXPECT_EQ(firstLineOf(text), firstLineOf(accepted) + kReason);
        } else {
            EXPECT_THAT(row.comment(), Not(StartsWith("Отказ "_dos)));
            EXPECT_EQ(text, accepted);
        }

        std::set<std::string> named{row.source()};
        if (!row.dest().empty())
            named.insert(row.dest());
        std::set<std::string> sent = filesIn(account::getSendPath());
        sent.erase("counter.dat");
        EXPECT_EQ(sent, named);
        EXPECT_EQ(filesIn(account::getUserPath()), userFiles);
        return isRefusal != refused;
    }

    Exchange exchange;
    std::string accepted;
    QueueStatus before{};
    std::set<std::string> userFiles;
};

TEST_F(Decisions, AKilledDecisionLeavesOneOfTheTwoAndTheBankGetsWhatTheScreenShows)
{
    std::size_t received = exchange.bank().documents().size();
    for (const bool refused : {false, true}) {
        for (const bool isSigned : {false, true}) {
            SCOPED_TRACE(testing::Message() << "refused " << refused << ", signed " << isSigned);
            int changed = 0;
            const int points = test::runAtEachKillPoint({
                .prepare = [&] { prepare(refused, isSigned); },
                .run =
                    [](int killAt) {
                        account::initAllBase();  // the queues of its own
                        test::dieAtFileEvent(killAt);
                        openAndReverse();
                        return true;
                    },
                .check =
                    [&](bool ended) {
                        // The next start, and a second workstation's reading of its queue.
                        restart();
                        if (expectOneDecision(refused, isSigned))
                            ++changed;
                        else
                            EXPECT_FALSE(ended);
                        const account::QueueRow row = prepared();
                        const std::string text = textOf(row);
                        const bool isRefusal = row.type() == kRefusalType;

                        // The signatures that the row still awaits, and the session.
                        if (row.status() != QueueStatus::NeedsSecondSignature)
                            signAs(Exchange::kDirector);
                        signAs(Exchange::kAccountant);
                        ASSERT_EQ(prepared().status(), QueueStatus::Ready);
                        ASSERT_EQ(Exchange::runSession(), 0);
                        const auto documents = exchange.bank().documents();
                        ASSERT_EQ(documents.size(), ++received);
                        // The bank reads a refusal whole, and an acceptance by its inner document.
                        if (isRefusal)
                            EXPECT_THAT(documents.back().content, StartsWith(firstLineOf(text) + '\n'));
                        else
                            EXPECT_THAT(documents.back().content,
                                        AllOf(StartsWith("[DEMAND]"), Not(HasSubstr(kReason))));
                    },
            });
            EXPECT_GT(points, 2);
            EXPECT_GT(changed, 1);  // the points after the row's update, and the run that ended
        }
    }
}

TEST_F(Decisions, AFailedWriteLeavesOneOfTheTwo)
{
    for (const bool refused : {false, true}) {
        for (const bool isSigned : {false, true}) {
            SCOPED_TRACE(testing::Message() << "refused " << refused << ", signed " << isSigned);
            const int points = test::runAtEachFailPoint({
                .prepare = [&] { prepare(refused, isSigned); },
                .run =
                    [&](int failAt, int error) {
                        wxf::wxfSetMSGFunctions({});  // the failure's message shows nowhere in this process
                        account::initAllBase();
                        test::failAtFileEvent(failAt, error);
                        openAndReverse();
                        return (prepared().type() == kRefusalType) != refused;
                    },
                .check =
                    [&](int failAt, bool made) {
                        restart();
                        EXPECT_EQ(expectOneDecision(refused, isSigned), made) << "at " << failAt;
                    },
            });
            EXPECT_GT(points, 2);
        }
    }
}

TEST_F(Decisions, APowerCutAnywhereLeavesOneOfTheTwo)
{
    // The calls of each decision are logged, and the user folder with its send folder is rebuilt as a power cut
    // after each call leaves it: what the next start finds is the decision or the state before it.
    using records::test::CutLeaves;
    const std::string userFolder = exchange.practice.path("DATA/USERS/DEFAULT");
    ASSERT_TRUE(platform::isSameFile(exchange.practice.storedPath("DATA/USERS/DEFAULT"), account::getUserPath()));
    SharedLog log;
    const test::TempFolder cut;
    for (const bool refused : {false, true}) {
        for (const bool isSigned : {false, true}) {
            prepare(refused, isSigned);
            records::test::PowerCuts cuts(userFolder);
            test::SecondProcess decision([&](test::Peer&) {
                account::initAllBase();
                records::test::FileCallLog calls(userFolder);
                openAndReverse();
                calls.stop();
                return log.keep(calls);
            });
            ASSERT_TRUE(decision.finish());
            cuts.follow(log.entries());
            int changed = 0;
            for (const CutLeaves leaves : records::test::kEveryCut) {
                for (std::size_t calls = 0; calls <= cuts.points(); ++calls) {
                    SCOPED_TRACE(testing::Message()
                                 << "refused " << refused << ", signed " << isSigned << ", a cut that leaves "
                                 << static_cast<int>(leaves) << " after call " << calls << " of " << cuts.points());
                    std::filesystem::remove_all(cut.path());
                    std::filesystem::create_directories(cut.path());
                    ASSERT_TRUE(cuts.leave(calls, leaves, cut.path()));
                    takeOver(cut.path(), userFolder);
                    restart();
                    changed += expectOneDecision(refused, isSigned) ? 1 : 0;
                    if (HasFailure())
                        return;
                }
            }
            EXPECT_GT(changed, 0);
        }
    }
}

TEST_F(Decisions, TheSweepPassesOverTheCopyThatAWindowShows)
{
    prepare(false, false);
    const account::QueueRow row = prepared();
    {
        const acceptdesk::TAcceptRequest shown(account::getSendPath() + row.source(), row.type());
        ASSERT_TRUE(shown);
        restart();  // as another workstation's start, long after the window opened
        EXPECT_THAT(platform::readFile(shown.path()).value_or(""), StartsWith("[DEMAND]"));
    }
    EXPECT_THAT(platform::draftsIn(account::getUserPath()), testing::IsEmpty());
}

TEST_F(Decisions, ATextThatCarriesAReasonAlreadyIsGivenNoSecond)
{
    // As a refusal killed between its text and its row used to leave it, in each form a demand comes in.
    prepare(false, false);
    const std::string document = accepted.substr(accepted.find('\n') + 1);
    const std::string refusedTexts[] = {
        firstLineOf(accepted) + kReason + accepted.substr(accepted.find('\n')),
        "@bank|\r\n" + kReason + "\nbegin 644 source\n#86)C\n`\nend\n",
        "$bank|Директор|"_dos + kReason + "\r\n" + document,
    };
    for (const std::string& refusedText : refusedTexts) {
        SCOPED_TRACE(refusedText.substr(0, 1));
        prepare(false, false);
        ASSERT_TRUE(platform::writeFile(account::getSendPath() + prepared().source(), refusedText));
        reverse();
        EXPECT_EQ(prepared().type(), kRefusalType);
        EXPECT_EQ(textOf(prepared()), refusedText);
    }
}

// A document that cannot be read is no empty one: the decision is not made, and the row and its file stay.
TEST_F(Decisions, ADocumentThatCannotBeReadIsLeftAsItWas)
{
    prepare(false, false);
    const account::QueueRow row = prepared();
    const std::string path = account::getSendPath() + row.source();
    ASSERT_TRUE(platform::removeFile(path));
    std::filesystem::create_directories(platform::resolvePath(path) / "inside");
    const std::set<std::string> sent = filesIn(account::getSendPath());
    test::MessageBoxes boxes;

    reverse();
    EXPECT_THAT(boxes.errors, testing::ElementsAre("Ошибка чтения запроса"));
    const account::QueueRow after = prepared();
    EXPECT_EQ(std::tuple(after.source(), after.type(), after.status(), after.comment()),
              std::tuple(row.source(), kAcceptanceType, row.status(), row.comment()));
    EXPECT_EQ(filesIn(account::getSendPath()), sent);
}

}  // namespace
