#include "platform/zip/zip_archive.h"

#include "platform/zip/tests/zip_bomb.h"
#include "tests/support/folders.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

constexpr std::uint64_t kMegabyte = 1 << 20;

class Zip : public testing::Test {
protected:
    /// Expands every entry; gives the outcome of the first that fails, or of the check.
    ZipOutcome expand(std::string_view name, const ZipLimits& limits = {})
    {
        const auto archive = ZipArchive::open(folder.path(name), limits);
        if (!archive)
            return ZipOutcome::Damaged;
        if (const ZipOutcome checked = archive->check(folder.path()); checked != ZipOutcome::Done)
            return checked;
        for (const ZipArchive::Entry entry : archive->regularEntries()) {
            const ZipOutcome outcome = archive->extract(entry, [this](std::string_view bytes) {
                expanded += bytes.size();
                return true;
            });
            if (outcome != ZipOutcome::Done)
                return outcome;
        }
        return ZipOutcome::Done;
    }

    /// The uncompressed size that the local and the central header of the only entry claim.
    void claim(std::string_view name, std::uint32_t size) const
    {
        std::string bytes = folder.read(name);
        const struct {
            std::string_view signature;
            std::size_t offset;
        } headers[] = {{"PK\3\4", 22}, {"PK\1\2", 24}};
        for (const auto& [signature, offset] : headers) {
            const std::size_t at = bytes.find(signature);
            ASSERT_NE(at, std::string::npos);
            for (int shift = 0; shift < 4; ++shift)
                bytes[at + offset + shift] = static_cast<char>(size >> (8 * shift));
        }
        folder.write(name, bytes);
    }

    test::TempFolder folder;
    std::uint64_t expanded = 0;
};

TEST_F(Zip, ExpandsWithinItsBounds)
{
    ASSERT_TRUE(test::writeZeros(folder.path("statement.zip"), 2 * kMegabyte));

    EXPECT_EQ(expand("statement.zip", {.mostRatio = 1000}), ZipOutcome::Done);
    EXPECT_EQ(expanded, 2 * kMegabyte);
}

TEST_F(Zip, RefusesABombBeforeItsFirstByte)
{
    ASSERT_TRUE(test::writeZeros(folder.path("large.zip"), 300 * kMegabyte));
    ASSERT_TRUE(test::writeZeros(folder.path("dense.zip"), 20 * kMegabyte));
    const ZipLimits noBound{.mostBytes = UINT64_MAX, .mostRatio = UINT64_MAX};
    const struct {
        std::string_view name;
        ZipLimits limits;
        ZipOutcome outcome;
    } cases[] = {
        {"large.zip", {.mostRatio = UINT64_MAX}, ZipOutcome::TooLarge},
        {"dense.zip", {}, ZipOutcome::TooCompressed},
        {"dense.zip", {.mostEntries = 0}, ZipOutcome::TooLarge},
        {"dense.zip",
         {.mostBytes = UINT64_MAX, .mostRatio = UINT64_MAX, .spareBytes = UINT64_MAX / 2},
         ZipOutcome::NoRoom},
        {"dense.zip", noBound, ZipOutcome::Done},
    };
    for (const auto& [name, limits, outcome] : cases) {
        expanded = 0;
        EXPECT_EQ(expand(name, limits), outcome) << name;
        EXPECT_EQ(expanded, outcome == ZipOutcome::Done ? 20 * kMegabyte : 0) << name;
    }
}

TEST_F(Zip, CountsWhatAnEntryGivesRatherThanWhatItClaims)
{
    ASSERT_TRUE(test::writeZeros(folder.path("lying.zip"), 20 * kMegabyte));
    claim("lying.zip", 1000);
    EXPECT_EQ(expand("lying.zip", {.mostRatio = UINT64_MAX}), ZipOutcome::Damaged);
    EXPECT_LE(expanded, 1000);

    claim("lying.zip", UINT32_MAX - 15);  // all ones would point to a 64-bit size
    EXPECT_EQ(expand("lying.zip", {.mostRatio = UINT64_MAX}), ZipOutcome::TooLarge);
}

}  // namespace
}  // namespace platform
