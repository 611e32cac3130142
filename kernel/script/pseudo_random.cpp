#include "kernel/script/pseudo_random.h"

namespace core {
namespace {

constexpr std::uint32_t kMultiplier = 22695477;
constexpr int kResultBits = 15;

std::uint32_t state = 1;

}  // namespace

void zbr_srand(std::uint16_t seed)
{
    state = seed;
}

int zbr_rand()
{
    state = state * kMultiplier + 1;
    return static_cast<int>((state >> 16) & ((1U << kResultBits) - 1));
}

int zbr_random(std::int16_t limit)
{
    return static_cast<int>(static_cast<std::uint32_t>(zbr_rand() * limit) >> kResultBits);
}

}  // namespace core
