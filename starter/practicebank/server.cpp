/*
 * Accepts connections on the loopback address and serves them one after another on a single
 * thread. Each connection gets a new Teller, so login and transfers under way end with it, while
 * the Bank lives on. A parcel::Failure ends only the connection it arose in and is logged.
 */
#include "starter/practicebank/server.h"

#include "comm/parcel/frame.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "starter/practicebank/teller.h"

namespace practicebank {
namespace {

platform::Socket listenOn(std::uint16_t port)
{
    auto socket = platform::Socket::open();
    if (!socket || !socket->listen({platform::kLoopbackAddress, port}))
        throw std::runtime_error(formatText("cannot listen on 127.0.0.1:%d", port));
    return std::move(*socket);
}

}  // namespace

Server::Server(std::string_view folder, std::optional<std::uint16_t> port)
    : bank_(folder), listener_(listenOn(port.value_or(bank_.settings().port))),
      thread_([this](const std::stop_token& stop) { serve(stop); })
{
    // Asks the socket for its port, since a requested port of 0 leaves the choice to the system.
    bank_.listensOn(listener_.localPort());
}

void Server::serve(const std::stop_token& stop)
{
    const platform::Wait wait{parcel::kLongestSilence, [&] { return stop.stop_requested(); }};
    while (!stop.stop_requested()) {
        auto client = listener_.accept(wait);
        try {
            if (client)
                talk(*client, wait);
        } catch (const parcel::Failure& failure) {
            platform::appendToFile(bank_.settings().folder + "bank.log", formatText("%s\n", failure.what()));
        }
    }
}

void Server::talk(platform::Socket& client, const platform::Wait& wait)
{
    // Taking the count also clears it, so only one connection is cut. Zero never matches, as the
    // first comparison already sees 1.
    const int cutAfter = cutAfter_.exchange(0);
    frameCount_ = 0;
    for (Teller teller(bank_);;) {
        const std::string request = parcel::receiveFrame(client, wait, parcel::kLongestClientFrame);
        const parcel::Parcel reply = teller.replyTo(parcel::fromPayload(request));
        // The client's frames have odd numbers. With 5, the third request is acted on but not
        // answered; with 4, the second reply is still sent.
        if (++frameCount_ == cutAfter)
            return;
        const bool cut = ++frameCount_ == cutAfter;
        parcel::sendFrame(client, wait, parcel::toPayload(reply));
        if (cut || isLastWord(reply))
            return;
    }
}

}  // namespace practicebank
