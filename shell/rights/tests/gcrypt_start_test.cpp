#include "platform/gost/gost.h"
#include "platform/records/owner.h"
#include "shell/rights/rights_block.h"

#include <gcrypt.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace shell {
namespace {

/// Whether libgcrypt is as the program needs it: initialised, and without secure memory.
bool startedAsNeeded()
{
    void* probe = gcry_malloc_secure(16);
    const bool secure = probe && gcry_is_secure(probe);
    gcry_free(probe);
    return gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P) && !secure;
}

// libgcrypt's state is the process's, so each part that may come first does so in a process of its own.
TEST(GcryptStartDeathTest, IsTheSameWhicheverPartUsesItFirst)
{
    const std::function<void()> users[] = {
        [] { std::ignore = passwordDigest("secret", "anna"); },
        [] { std::ignore = records::ownerHash("owner", "salt"); },
        [] { std::ignore = platform::gost::hashWithTestParameters("bytes"); },
    };
    for (const auto& first : users) {
        EXPECT_EXIT(
            {
                first();
                bool same = startedAsNeeded();
                for (const auto& user : users) {
                    user();
                    same = same && startedAsNeeded();
                }
                std::exit(same ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

}  // namespace
}  // namespace shell
