#pragma once

#include "platform/os/socket.h"
#include "starter/practicebank/bank.h"

#include <atomic>
#include <thread>

namespace practicebank {

/// The practice bank on 127.0.0.1. It serves one client at a time, on a thread of its own, until it is destroyed.
///
///     practicebank::Server server(folder + "BANK", practicebank::kAnyPort);
///     server.bank().queue(practicebank::letter("Тема"_dos, "Текст\n"_dos));
///     server.cutAfterFrame(5);
///     ...                                  // a session against server.port()
///     server.bank().documents();
class Server {
public:
    /// Without a port, the one of bank.ini. Throws std::runtime_error, with a cp866 text.
    explicit Server(std::string_view folder, std::optional<std::uint16_t> port = {});

    [[nodiscard]] std::uint16_t port() const { return listener_.localPort(); }
    [[nodiscard]] Bank& bank() { return bank_; }

    /// Drops the next connection after that many frames, both directions counted; the login is the first. A client's
    /// frame is still acted on, so an odd number loses the bank's reply and an even one the client's next frame.
    void cutAfterFrame(int count) { cutAfter_ = count; }

    /// Of the latest connection.
    [[nodiscard]] int frameCount() const { return frameCount_; }

private:
    void serve(const std::stop_token& stop);
    void talk(platform::Socket& client, const platform::Wait& wait);

    Bank bank_;
    platform::Socket listener_;
    std::atomic<int> cutAfter_ = 0;
    std::atomic<int> frameCount_ = 0;
    std::jthread thread_;
};

/// Lets the system choose a free one.
inline constexpr std::uint16_t kAnyPort = 0;

}  // namespace practicebank
