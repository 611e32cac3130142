/*
 * Pins the generator's numbers for a known seed, so that scripts relying on the sequence keep
 * their results.
 */
#include "kernel/script/pseudo_random.h"

#include <gmock/gmock.h>

namespace core {
namespace {

TEST(PseudoRandom, GivesTheFixedSequence)
{
    zbr_srand(1);
    EXPECT_THAT((std::vector{zbr_rand(), zbr_rand(), zbr_rand(), zbr_rand()}),
                testing::ElementsAre(346, 130, 10982, 1090));
    zbr_srand(1);
    // Seeding again restarts the sequence, and the draw is scaled in integers: 3460000 / 32768
    // gives 105.
    EXPECT_EQ(zbr_random(10000), 346 * 10000 / 32768);
}

}  // namespace
}  // namespace core
