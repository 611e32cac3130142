#pragma once

// The two ends that the transport talks to, as scripts and recordings. Frames are built by hand here.

#include "contracts/transport.h"
#include "platform/os/socket.h"

#include <deque>
#include <thread>
#include <vector>

namespace test {

[[nodiscard]] std::string frame(std::string_view event, std::string_view header = {}, std::string_view data = {});

/// Takes one connection and answers each frame with the next reply; after the last it stays silent.
class ScriptedBank {
public:
    explicit ScriptedBank(std::vector<std::string> replies, std::size_t bytesPerSend = std::string::npos);

    [[nodiscard]] std::uint16_t port() const { return listener_.localPort(); }

    /// The client's frames, once it has hung up.
    [[nodiscard]] const std::vector<std::string>& heard();

private:
    platform::Socket listener_;
    std::vector<std::string> heard_;
    std::jthread thread_;
};

/// Plays linkdesk. One at a time.
struct RecordingSession {
    RecordingSession();

    contracts::SeansBlock block;
    contracts::ChannelState state = contracts::ChannelState::Working;
    contracts::QueueResult queueResult = contracts::QueueResult::Done;
    bool skip = false;
    std::deque<std::string> outgoing;
    std::function<void(std::string_view text)> onPrint = [](std::string_view) {};

    std::string printed;  ///< UTF-8
    std::vector<std::string> marked;
    std::vector<std::string> appended;
};

}  // namespace test
