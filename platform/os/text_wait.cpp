/*
 * Collects the bytes of a line in a sliding window and compares its end with each text after every
 * byte taken, until one matches, the deadline passes or a callback of the line ends the wait.
 */
#include "platform/os/text_wait.h"

#include <algorithm>
#include <string>

namespace platform {

std::optional<std::size_t> waitForText(const SystemTimer& timer, Centiseconds limit,
                                       std::span<const std::string_view> texts, const TextWaitLine& line)
{
    std::size_t longest = 0;
    for (const std::string_view text : texts)
        longest = std::max(longest, text.size());

    // Every text is looked for as its last byte comes, so a window of the longest one finds them all: "ogin" in
    // "oogin" too.
    std::string window;
    const auto deadline = timer.start(limit);
    while (!deadline.expired() && !(line.stopped && line.stopped())) {
        // `left` rounds down to whole milliseconds, so 0.4 ms would become a wait of 0; at least 1
        // ms is asked for.
        const auto byte = line.read(std::min(line.readSlice, std::max(deadline.left(), std::chrono::milliseconds(1))));
        if (!byte) {
            // Asked only after silence, so bytes that arrived before the line went down are still
            // searched.
            if (line.down && line.down())
                return std::nullopt;
            continue;
        }
        switch (line.heard ? line.heard(*byte) : HeardByte::Take) {
        case HeardByte::Ignore:
            continue;
        case HeardByte::End:
            return std::nullopt;
        case HeardByte::Take:
            break;
        }
        window += static_cast<char>(*byte);
        // With "ogin" as the longest text, "oogin" is cut to "ogin", which matches.
        if (window.size() > longest)
            window.erase(0, window.size() - longest);
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (!texts[i].empty() && window.ends_with(texts[i]))
                return i;
    }
    return std::nullopt;
}

}  // namespace platform
