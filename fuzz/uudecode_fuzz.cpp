/*
 * Gives the uudecoder arbitrary text under three names, then encodes the same bytes and aborts
 * unless decoding returns them. The rewind is needed because writing moves the position that
 * reading uses.
 */
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (const std::string_view name : {"", "b", "a b"}) {
        core::MemoryDevice hostile(input);
        static_cast<void>(core::uu_decodeBytes(hostile, name));
    }

    core::MemoryDevice entry;
    if (!core::uu_encodeBytes(entry, input, "b") || entry.seek(0) != 0 || core::uu_decodeBytes(entry, "b") != input)
        std::abort();
    return 0;
}
