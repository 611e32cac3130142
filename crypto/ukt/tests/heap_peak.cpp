/*
 * Replaces the global operator new and delete to keep a running total of the bytes held and its
 * highest value. The counters belong to the whole program, and each new HeapPeak resets the peak,
 * so measurements must not overlap.
 */
#include "crypto/ukt/tests/heap_peak.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

void* allocate(std::size_t size)
{
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (!memory)
        throw std::bad_alloc();
    // Counts the block's usable size, which release() can ask for again, so both sides agree
    // without storing the size.
    const std::size_t now = held += malloc_usable_size(memory);
    // A failed exchange reloads most, so the loop ends once the peak is at least now, whichever
    // thread stored it.
    for (std::size_t most = peak; now > most && !peak.compare_exchange_weak(most, now);) {
    }
    return memory;
}

void release(void* memory) noexcept
{
    if (!memory)
        return;
    held -= malloc_usable_size(memory);
    std::free(memory);
}

}  // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void operator delete(void* memory) noexcept
{
    release(memory);
}

void operator delete[](void* memory) noexcept
{
    release(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    release(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    release(memory);
}

namespace test {

HeapPeak::HeapPeak() : base_(held)
{
    // Starts from the present total, so bytes() cannot go below zero.
    peak = base_;
}

std::size_t HeapPeak::bytes() const
{
    return peak - base_;
}

}  // namespace test
