#pragma once

// A payload on its way: five bytes of head, then the payload. Everything here throws Failure.

#include "comm/parcel/parcel.h"
#include "platform/os/socket.h"

namespace parcel {

// With the head.
inline constexpr std::size_t kLongestBankFrame = 4096;
inline constexpr std::size_t kLongestClientFrame = 32005;

/// After this long a silent peer counts as gone.
inline constexpr std::chrono::minutes kLongestSilence{5};

[[nodiscard]] std::string frameHead(std::size_t payloadSize);

/// Gives the payload. `fill` must fill its whole buffer or throw; nothing is asked of it beyond the frame's end.
[[nodiscard]] std::string readFrame(const std::function<void(std::span<char>)>& fill, std::size_t longest);

[[nodiscard]] std::string receiveFrame(platform::Socket& socket, const platform::Wait& wait, std::size_t longest);
void sendFrame(platform::Socket& socket, const platform::Wait& wait, std::string_view payload);

}  // namespace parcel
