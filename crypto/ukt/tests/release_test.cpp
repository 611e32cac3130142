// I_ZBRFree takes back what the library handed out, once, and leaves every other pointer as it found it.

#include "crypto/ukt/context.h"
#include "crypto/ukt/tests/ukt_fixture.h"

#include <array>
#include <cstring>
#include <thread>
#include <vector>

namespace {

void release(void* pointer)
{
    I_ZBRFree(&pointer);
}

TEST(Release, TakesBackEachOfItsOwnOnceAndNullAsNothing)
{
    EContext* context = nullptr;
    ASSERT_EQ(I_ZBRCreateEContext(&context), ZBR_OK);
    char* text = ukt::newText("ИВАНОВ");
    void* copies[] = {context, text};

    for (void* copy : copies) {
        void* held = copy;
        I_ZBRFree(&held);
        EXPECT_EQ(held, nullptr);
        release(copy);  // released already: the memory is no longer the library's to read
    }
    release(nullptr);
    I_ZBRFree(nullptr);
}

TEST(Release, LeavesAPointerItDidNotHandOutUntouched)
{
    // A caller's own bytes may hold anything, a word that might mark a block included, right before the pointer.
    alignas(std::max_align_t) std::array<unsigned char, 16 + sizeof(ZbrContext)> callers{};
    std::memcpy(callers.data(), "CONTEXT", 8);
    std::memcpy(callers.data() + 8, "TXTETXT", 8);
    const auto before = callers;
    void* inside = callers.data() + 16;
    I_ZBRFree(&inside);
    EXPECT_EQ(inside, nullptr);
    EXPECT_EQ(callers, before);

    // A context that is the caller's, not the library's, and so not the library's to destroy.
    auto foreign = std::make_unique<ZbrContext>();
    foreign->fail("kept", 7);
    release(foreign.get());
    EXPECT_EQ(foreign->lastError, "kept codenum:7");

    // A pointer into one of the library's own texts is no text of the library's.
    char* text = ukt::newText("whole");
    release(text + 1);
    EXPECT_STREQ(text, "whole");
    release(text);
}

TEST(Release, ThreadsCreateAndReleaseAtOnce)
{
    const auto churn = [] {
        for (int round = 0; round < 2000; ++round) {
            DContext* context = nullptr;
            ASSERT_EQ(I_ZBRCreateDContext(&context, nullptr), ZBR_OK);
            release(ukt::newText("x"));
            release(context);
        }
    };
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back(churn);
}

}  // namespace
