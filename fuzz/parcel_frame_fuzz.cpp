/*
 * Reads frames from the input until a Failure ends the run, and checks that each parcel, written
 * again, matches the start of its payload.
 */
#include "comm/parcel/frame.h"
#include "comm/parcel/vocabulary.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const auto fill = [&](std::span<char> buffer) {
        // A buffer is filled whole or not at all. This throw is also what ends the endless loop
        // once the input runs out.
        if (buffer.size() > rest.size())
            throw parcel::Failure("closed");
        rest.remove_prefix(rest.copy(buffer.data(), buffer.size()));
    };
    try {
        for (;;) {
            const std::string payload = parcel::readFrame(fill, parcel::kLongestBankFrame);
            const parcel::Parcel received = parcel::fromPayload(payload);
            if (!payload.starts_with(parcel::toPayload(received)) ||
                received.header.number(parcel::item::kBinLength).value_or(0) < 0 ||
                received.header.value(parcel::item::kFile).find('\n') != std::string::npos)
                std::abort();
        }
    } catch (const parcel::Failure&) {
        return 0;
    }
}
