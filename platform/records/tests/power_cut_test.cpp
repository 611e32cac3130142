#include "platform/records/tests/power_cuts.h"
#include "platform/records/tests/record_files.h"
#include "tests/support/folders.h"
#include "tests/support/second_process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include <sys/mman.h>

namespace records::test {
namespace {

int transaction(int operation)
{
    PositionBlock none{};
    std::uint32_t length = 0;
    return BTRCALL(operation, none, nullptr, length, nullptr, 0, 0);
}

const char* const kFiles[] = {"ONE.DAT", "TWO.DAT"};

/// Where a second process hands back its log: memory that the fork shares, as a file written then would be one more
/// call of the run.
class SharedLog {
public:
    SharedLog() : memory_(mmap(nullptr, kCapacity, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
    {
        if (memory_ == MAP_FAILED)
            throw std::runtime_error("no shared memory for the log");
    }
    ~SharedLog() { munmap(memory_, kCapacity); }
    SharedLog(const SharedLog&) = delete;
    SharedLog& operator=(const SharedLog&) = delete;

    /// There.
    bool keep(const FileCallLog& log)
    {
        const std::string bytes = log.bytes();
        if (bytes.size() + sizeof(std::size_t) > kCapacity)
            return false;
        std::memcpy(static_cast<char*>(memory_) + sizeof(std::size_t), bytes.data(), bytes.size());
        *static_cast<std::size_t*>(memory_) = bytes.size();
        return true;
    }

    /// Here.
    [[nodiscard]] std::vector<FileCallLog::Entry> entries() const
    {
        const char* at = static_cast<const char*>(memory_);
        return FileCallLog::fromBytes(std::string(at + sizeof(std::size_t), *static_cast<const std::size_t*>(memory_)));
    }

private:
    static constexpr std::size_t kCapacity = 64 << 20;
    void* memory_;
};

void makeFiles(const ::test::TempFolder& folder)
{
    for (const char* name : kFiles) {
        RecordFile maker(folder.path(name));
        ASSERT_EQ(maker.create(creationBlock(16, {{.position = 1, .length = 12}, {.position = 13, .length = 4}})),
                  status::kOk);
        ASSERT_EQ(maker.open(), status::kOk);
        for (int number = 1; number <= 3; ++number)
            ASSERT_EQ(maker.insert(entry("row" + std::to_string(number), number)), status::kOk);
    }
}

/// Every record of both files, as the next start reads them; a file that cannot be read whole says so.
std::vector<std::string> contentsOf(const std::string& folder)
{
    std::vector<std::string> all;
    for (const char* name : kFiles) {
        RecordFile reader((std::filesystem::path(folder) / name).string());
        if (const int opened = reader.open(); opened != status::kOk) {
            all.push_back(std::string(name) + " does not open: " + std::to_string(opened));
            continue;
        }
        int result = reader.get(op::kGetFirst);
        for (; result == status::kOk; result = reader.get(op::kGetNext))
            all.push_back(name + reader.record);
        if (result != status::kEndOfFile)
            all.push_back(std::string(name) + " ends in " + std::to_string(result));
    }
    return all;
}

/// A change that another process makes, through both files open: true when it answered 0.
struct Change {
    const char* name;
    const char* what;
    std::function<bool(RecordFile& one, RecordFile& two)> make;
};

const Change kChanges[] = {
    {"Insert", "an insert outside a transaction",
     [](RecordFile& one, RecordFile&) { return one.insert(entry("new", 9)) == 0; }},
    {"Delete", "a delete outside a transaction",
     [](RecordFile& one, RecordFile&) {
         return one.get(op::kGetEqual, 0, entry("row2", 0)) == status::kOk && one.remove() == status::kOk;
     }},
    {"ThirtyInserts", "a transaction of 30 inserts into one file",
     [](RecordFile& one, RecordFile&) {
         bool made = transaction(op::kBeginTransaction) == status::kOk;
         for (int number = 0; number < 30; ++number)
             made = one.insert(entry("bulk" + std::to_string(number), 100 + number)) == status::kOk && made;
         return transaction(op::kEndTransaction) == status::kOk && made;
     }},
    {"TwoFiles", "a transaction over two files",
     [](RecordFile& one, RecordFile& two) {
         bool made = transaction(op::kBeginTransaction) == status::kOk;
         made = one.insert(entry("new", 9)) == status::kOk && made;
         made = two.get(op::kGetLast) == status::kOk && two.update(entry("row3", 33)) == status::kOk && made;
         return transaction(op::kEndTransaction) == status::kOk && made;
     }},
};

class PowerCut : public testing::TestWithParam<Change> {};

TEST_P(PowerCut, AChangeThatAnsweredZeroOutlastsACutAndOneCutBeforeIsWholeOrNotThere)
{
    const Change& change = GetParam();
    const ::test::TempFolder folder;
    SharedLog log;
    makeFiles(folder);
    const std::vector<std::string> before = contentsOf(folder.path());
    PowerCuts cuts(folder.path());
    {
        ::test::SecondProcess maker([&](::test::Peer&) {
            RecordFile one(folder.path(kFiles[0]));
            RecordFile two(folder.path(kFiles[1]));
            if (one.open() != status::kOk || two.open() != status::kOk)
                return false;
            FileCallLog calls(folder.path());
            const bool made = change.make(one, two);
            calls.stop();
            return log.keep(calls) && made;
        });
        ASSERT_TRUE(maker.finish());
    }
    const std::vector<std::string> after = contentsOf(folder.path());
    ASSERT_NE(after, before);
    cuts.follow(log.entries());
    ASSERT_GT(cuts.points(), 3U);

    // The cut after the last call is one just after the answer. Once a cut finds the change made, every later one must.
    for (const CutLeaves leaves : kEveryCut) {
        bool made = false;
        for (std::size_t calls = 0; calls <= cuts.points(); ++calls) {
            // In the folder itself: a journal names its super-journal by the whole path.
            for (const auto& item : std::filesystem::directory_iterator(folder.path()))
                std::filesystem::remove(item.path());
            ASSERT_TRUE(cuts.leave(calls, leaves, folder.path())) << "at call " << calls;
            const std::vector<std::string> seen = contentsOf(folder.path());
            const auto where = testing::Message()
                               << change.what << ", a cut that leaves " << static_cast<int>(leaves) << " after call "
                               << calls << " of " << cuts.points() << ": " << testing::PrintToString(seen);
            if (made || calls == cuts.points())
                EXPECT_EQ(seen, after) << where;
            else
                EXPECT_TRUE(seen == before || seen == after) << where;
            made = made || seen == after;
        }
    }
}

TEST(PowerCutAfterAFailure, AnInsertWhoseWriteSyncOrDeleteFailedIsWholeOrNotThereAfterACut)
{
    // Each call of the insert fails in turn, and then the power goes at each point after it: a failed sync of the
    // folder must not leave a file written whose journal a power cut can take.
    const ::test::TempFolder folder;
    SharedLog log;
    const ::test::TempFolder pristine;
    makeFiles(folder);
    const std::vector<std::string> before = contentsOf(folder.path());
    for (const char* name : kFiles)
        std::filesystem::copy_file(folder.path(name), pristine.path(name));
    const auto restore = [&] {
        for (const auto& item : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove(item.path());
        for (const char* name : kFiles)
            std::filesystem::copy_file(pristine.path(name), folder.path(name));
    };
    const auto insert = [&](int failAt, int error) {
        RecordFile one(folder.path(kFiles[0]));
        if (one.open() != status::kOk)
            return false;
        FileCallLog calls(folder.path());
        ::test::failAtFileEvent(failAt, error);
        const bool made = one.insert(entry("new", 9)) == status::kOk;
        calls.stop();
        return log.keep(calls) && made;
    };
    {
        ::test::SecondProcess whole([&](::test::Peer&) { return insert(0, EIO); });
        ASSERT_TRUE(whole.finish());
    }
    const std::vector<std::string> after = contentsOf(folder.path());
    ASSERT_NE(after, before);

    const int points = ::test::runAtEachFailPoint({
        .prepare = restore,
        .run = insert,
        .check =
            [&](int failAt, bool made) {
                EXPECT_EQ(contentsOf(folder.path()), made ? after : before) << "failed at " << failAt;
                PowerCuts cuts(pristine.path());
                cuts.follow(log.entries());
                for (const CutLeaves leaves : kEveryCut) {
                    for (std::size_t calls = 0; calls <= cuts.points(); ++calls) {
                        for (const auto& item : std::filesystem::directory_iterator(folder.path()))
                            std::filesystem::remove(item.path());
                        ASSERT_TRUE(cuts.leave(calls, leaves, folder.path()));
                        const std::vector<std::string> seen = contentsOf(folder.path());
                        const auto where = testing::Message()
                                           << "failed at " << failAt << ", a cut that leaves "
                                           << static_cast<int>(leaves) << " after call " << calls << " of "
                                           << cuts.points() << ": " << testing::PrintToString(seen);
                        if (calls == cuts.points()) {
                            EXPECT_EQ(seen, made ? after : before) << where;
                        } else {
                            EXPECT_TRUE(seen == before || seen == after) << where;
                        }
                    }
                }
                restore();
            },
    });
    EXPECT_GT(points, 5);
}

INSTANTIATE_TEST_SUITE_P(Changes, PowerCut, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<Change>& change) { return change.param.name; });

}  // namespace
}  // namespace records::test
