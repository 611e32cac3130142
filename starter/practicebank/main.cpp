/*
 * Starts the practice bank from the command line and keeps it running until a signal ends it. The
 * words are sorted into flags, ports and the one folder before anything is started, so bad usage
 * has no effect on the bank. What the options ask for is queued once the server exists, and the
 * main thread then does nothing but wait.
 */
#include "platform/os/encoding.h"
#include "platform/os/path_resolver.h"
#include "starter/practicebank/server.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>

namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

std::optional<std::uint16_t> readPort(std::string_view text)
{
    std::uint16_t port = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), port);
    // The whole word must be a number that fits 16 bits: "8080" passes, while "80x", "70000" and
    // an empty word give nullopt.
    return error == std::errc() && end == text.end() ? std::optional(port) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> words(argv + 1, argv + argc);
    // The flags are taken out before the ports are read, so "--port --demand 8080" still finds
    // 8080 next to "--port".
    const bool withDemand = std::erase(words, "--demand") != 0;
    const bool renewCertificate = std::erase(words, "--renew-certificate") != 0;
    // The outer optional tells whether the option was given, the inner one whether a usable port
    // followed. "--port 8080" removes both words; "--port DIR" removes just the option and gives
    // an empty inner value, which the check below refuses. A repeated option stays in `words` and
    // is refused there too.
    const auto option = [&words](std::string_view name) -> std::optional<std::optional<std::uint16_t>> {
        const auto found = std::ranges::find(words, name);
        if (found == words.end())
            return std::nullopt;
        const auto value = found + 1 == words.end() ? std::nullopt : readPort(*(found + 1));
        words.erase(found, found + (value ? 2 : 1));
        return value;
    };
    const auto port = option("--port");
    const auto switchPort = option("--switch");
    if (words.size() != 1 || words[0].starts_with("--") || (port && !*port) || (switchPort && !*switchPort)) {
        std::fputs("usage: practicebank DIR/BANK [--port N] [--demand] [--switch N] [--renew-certificate]\n", stderr);
        return kBadUsage;
    }

    // Blocked before the server's thread starts, so that they come to sigwait().
    sigset_t endings;
    sigemptyset(&endings);
    for (const int ending : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&endings, ending);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    try {
        practicebank::Server server(platform::storedPath(words[0]), port ? *port : std::nullopt);
        if (withDemand)
            server.bank().queueSampleDemand();
        // Practice only: another bank, or this one started anew, is to listen there.
        if (switchPort)
            server.bank().queueSwitchSignal("127.0.0.1", **switchPort);
        if (renewCertificate)
            server.bank().renewBankCertificate();
        std::printf("The practice bank listens on 127.0.0.1:%d\n", server.port());
        // Flushed because a pipe or file would otherwise hold the line back for as long as the
        // bank runs.
        std::fflush(stdout);
        int received = 0;
        // A signal that came during the start is still pending and ends the wait at once. After it
        // the server is destroyed at the end of the block, and the program returns 0.
        sigwait(&endings, &received);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "practicebank: %s\n", platform::toUtf8(error.what()).c_str());
        return kFailed;
    }
    return 0;
}
