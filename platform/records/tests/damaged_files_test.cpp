#include "platform/records/tests/record_files.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace records::test {
namespace {

constexpr int kRecords = 2002;
constexpr int kDamagedCopies = 60;
// SQLite's own header and the file's first page are checked at the open.
constexpr std::size_t kPastTheHeader = 4096;

std::string readAll(const std::string& path)
{
    std::string bytes(std::filesystem::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

TEST(DamagedFiles, AWalkThatEndsCleanlyHasMetEveryRecord)
{
    const ::test::TempFolder folder;
    const std::string original = folder.path("WHOLE.DAT");
    {
        RecordFile maker(original);
        ASSERT_EQ(maker.create(creationBlock(16, {{.position = 1, .length = 12},
                                                  {.position = 13,
                                                   .length = 4,
                                                   .type = key_type::kInteger,
                                                   .flags = key_flag::kDuplicates | key_flag::kModifiable}})),
                  status::kOk);
        ASSERT_EQ(maker.open(), status::kOk);
        std::string none;
        ASSERT_EQ(maker.call(op::kBeginTransaction, none), status::kOk);
        for (int number = 0; number < kRecords; ++number)
            ASSERT_EQ(maker.insert(entry("r" + std::to_string(number * 7919 % 100'000), number % 13)), status::kOk);
        ASSERT_EQ(maker.call(op::kEndTransaction, none), status::kOk);
    }
    const std::string whole = readAll(original);

    // One bit changed in each copy, anywhere past the header.
    std::mt19937 random(1151);
    int damageFound = 0;
    for (int copy = 0; copy < kDamagedCopies; ++copy) {
        std::string bytes = whole;
        const std::size_t at = kPastTheHeader + random() % (bytes.size() - kPastTheHeader);
        bytes[at] = static_cast<char>(bytes[at] ^ 1 << random() % 8);
        const std::string path = folder.path("DAMAGED.DAT");
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

        RecordFile file(path);
        if (file.open() != status::kOk)
            continue;
        for (const int key : {0, 1}) {
            for (const auto& [first, next] :
                 {std::pair(op::kGetFirst, op::kGetNext), std::pair(op::kGetLast, op::kGetPrevious)}) {
                int met = 0;
                int result = file.get(first, key);
                for (; result == status::kOk && met <= kRecords; result = file.get(next, key))
                    ++met;
                if (result == status::kEndOfFile)
                    EXPECT_EQ(met, kRecords) << "bit changed at " << at << ", key " << key;
                else
                    damageFound += result == status::kIoError ? 1 : 0;
            }
        }
    }
    EXPECT_GT(damageFound, 0);
}

}  // namespace
}  // namespace records::test
