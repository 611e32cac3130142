#include "platform/records/tests/record_files.h"
#include "tests/support/folders.h"
#include "tests/support/second_process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>

#include <sys/mman.h>

// Every allocation of this program comes here: a test can make the Nth from now fail, as an exhausted heap would. What
// malloc gave, free takes back: a sanitizer's own delete would count it as a mismatch.
namespace {

std::atomic<long> allocationsLeft{0};

}  // namespace

void* operator new(std::size_t size)
{
    if (allocationsLeft.load(std::memory_order_relaxed) > 0 && allocationsLeft.fetch_sub(1) == 1)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// GCC takes free() in a delete for a mismatch, though the new above took the memory from malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace records::test {
namespace {

/// What a second process tells of its run.
struct Outcome {
    bool failureCame = false;
    bool answeredZero = false;
};

class ExhaustedHeap : public testing::Test {
protected:
    void SetUp() override
    {
        void* memory = mmap(nullptr, sizeof(Outcome), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        told = new (memory) Outcome;
    }
    void TearDown() override { munmap(told, sizeof(Outcome)); }

    void makeFiles() const
    {
        for (const std::string& path : {first, second}) {
            std::filesystem::remove(path);
            RecordFile maker(path);
            ASSERT_EQ(maker.create(creationBlock(16, {{.position = 1, .length = 12}})), status::kOk);
            ASSERT_EQ(maker.open(), status::kOk);
            for (int number = 1; number <= 3; ++number)
                ASSERT_EQ(maker.insert(entry("row" + std::to_string(number), number)), status::kOk);
        }
    }

    std::vector<std::string> contents() const
    {
        std::vector<std::string> all;
        for (const std::string& path : {first, second}) {
            RecordFile reader(path);
            EXPECT_EQ(reader.open(), status::kOk);
            for (const std::string& record : reader.walk())
                all.push_back(path.substr(path.size() - 7) + record);
        }
        return all;
    }

    /// Runs the change in a second process, its Nth allocation from where it begins failing, for N = 0, 1, 2 ...
    /// until one meets no failure; after each the files hold what the change answered. `change` itself allocates
    /// nothing: it only calls the record manager.
    void atEachAllocation(const std::function<void(RecordFile& one, RecordFile& two)>& prepare,
                          const std::function<int(RecordFile& one, RecordFile& two)>& change)
    {
        const auto once = [&](long failAt) {
            makeFiles();
            *told = Outcome{};
            ::test::SecondProcess process([&](::test::Peer&) {
                RecordFile one(first);
                RecordFile two(second);
                EXPECT_EQ(one.open(), status::kOk);
                EXPECT_EQ(two.open(), status::kOk);
                prepare(one, two);
                allocationsLeft = failAt;
                const int answer = change(one, two);
                told->failureCame = failAt > 0 && allocationsLeft.exchange(0) <= 0;
                told->answeredZero = answer == status::kOk;
                // Nothing of the change is left open in this process either.
                EXPECT_EQ(transaction(op::kAbortTransaction), status::kNoTransaction);
                return true;
            });
            EXPECT_TRUE(process.finish()) << "at allocation " << failAt;
        };
        once(0);
        const std::vector<std::string> after = contents();
        makeFiles();
        const std::vector<std::string> before = contents();
        ASSERT_NE(after, before);
        long failAt = 1;
        for (; failAt < 2000; ++failAt) {
            once(failAt);
            if (!told->failureCame)
                break;
            EXPECT_EQ(contents(), told->answeredZero ? after : before) << "at allocation " << failAt;
            if (HasFailure())
                break;
        }
        EXPECT_GT(failAt, 3);
    }

    const ::test::TempFolder folder;
    const std::string first = folder.path("ONE.DAT");
    const std::string second = folder.path("TWO.DAT");
    Outcome* told = nullptr;
};

TEST_F(ExhaustedHeap, AnEndOverTwoFilesLeavesBothOldOrBothNew)
{
    atEachAllocation(
        [](RecordFile& one, RecordFile& two) {
            EXPECT_EQ(transaction(op::kBeginTransaction), status::kOk);
            EXPECT_EQ(one.insert(entry("new", 9)), status::kOk);
            EXPECT_EQ(two.get(op::kGetLast), status::kOk);
            EXPECT_EQ(two.update(entry("row3", 33)), status::kOk);
        },
        [](RecordFile&, RecordFile&) { return transaction(op::kEndTransaction); });
}

TEST_F(ExhaustedHeap, AChangeOutsideATransactionIsMadeOrNot)
{
    std::string record = entry("new", 9);
    std::string key(255, '\0');
    atEachAllocation([](RecordFile&, RecordFile&) {},
                     [&](RecordFile& one, RecordFile&) {
                         std::uint32_t length = static_cast<std::uint32_t>(record.size());
                         return BTRCALL(op::kInsert, one.block, record.data(), length, key.data(), 255, 0);
                     });
}

}  // namespace
}  // namespace records::test
