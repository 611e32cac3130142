/*
 * Builds frames with a five-byte head, replays prepared replies to one client over a loopback
 * socket, and records what the transport asks of its host block. The bank's thread writes heard_
 * while it runs, so heard() joins it before giving the list out. The session's callbacks capture
 * nothing and reach their object through one file-wide pointer, which the constructor sets.
 */
#include "tests/support/scripted_bank/scripted_bank.h"

#include "platform/os/encoding.h"

namespace test {
namespace {

RecordingSession* current = nullptr;

// High byte first: 300 gives the bytes 1 and 44. Two bytes hold at most 65535.
std::string word(std::size_t value)
{
    return {static_cast<char>(value / 256), static_cast<char>(value % 256)};
}

std::optional<std::string> hear(platform::Socket& client, const platform::Wait& wait)
{
    std::string head(5, '\0');
    if (!client.receive(head, wait))
        return std::nullopt;
    std::string payload(static_cast<unsigned char>(head[3]) * 256 + static_cast<unsigned char>(head[4]), '\0');
    return client.receive(payload, wait) ? std::optional(head + payload) : std::nullopt;
}

}  // namespace

std::string frame(std::string_view event, std::string_view header, std::string_view data)
{
    std::string payload;
    for (const std::string_view part : {event, header, data})
        payload.append(word(part.size())).append(part);
    // The length follows its complement to 0xFFFF. A one-letter event alone makes a payload of 7
    // bytes, so the head ends in FF F8 00 07.
    return '\x01' + word(0xFFFF - payload.size()) + word(payload.size()) + payload;
}

ScriptedBank::ScriptedBank(std::vector<std::string> replies, std::size_t bytesPerSend)
    : listener_(platform::Socket::open().value())
{
    if (!listener_.listen({platform::kLoopbackAddress}))
        throw std::runtime_error("cannot listen");
    // The lambda copies the replies, which the constructor's caller may drop. thread_ is the last
    // member, so it is stopped and joined before the socket and the list go.
    thread_ = std::jthread([=, this](const std::stop_token& stop) {
        const platform::Wait wait{std::chrono::minutes(1), [&] { return stop.stop_requested(); }};
        auto client = listener_.accept(wait);
        while (const auto request = client ? hear(*client, wait) : std::nullopt) {
            // The count of frames heard so far picks the reply, so it is read before this frame is
            // added.
            std::string_view reply = heard_.size() < replies.size() ? replies[heard_.size()] : std::string_view();
            heard_.push_back(*request);
            // Ten bytes at four per send go out as 4, 4 and 2. bytesPerSend must not be zero, or
            // the reply would not shrink.
            while (!reply.empty() && client->send(reply.substr(0, bytesPerSend), wait))
                reply.remove_prefix(std::min(bytesPerSend, reply.size()));
        }
    });
}

const std::vector<std::string>& ScriptedBank::heard()
{
    if (thread_.joinable())
        thread_.join();
    return heard_;
}

RecordingSession::RecordingSession()
{
    current = this;
    block.login = "demo";
    block.state = [] { return current->state; };
    block.skip = [] { return std::exchange(current->skip, false); };
    // The text stays at the front until markSent removes it, so asking twice gives the same one.
    block.nextOutgoing = [] { return current->outgoing.empty() ? std::string() : current->outgoing.front(); };
    block.print = [](std::string_view text) {
        // The state changes before onPrint runs, so the hook sees the new state and can override
        // it.
        if (text == contracts::kAttemptMarker && current->state == contracts::ChannelState::NextChannel)
            current->state = contracts::ChannelState::Working;
        current->printed += platform::toUtf8(text);
        current->onPrint(text);
    };
    block.markSent = [](std::string_view bankId) {
        current->marked.emplace_back(bankId);
        if (!current->outgoing.empty())
            current->outgoing.pop_front();
        return current->queueResult;
    };
    block.appendReceived = [](std::string_view line) {
        current->appended.emplace_back(line);
        return current->queueResult;
    };
}

}  // namespace test
