/*
 * Turns the command line into InstallOptions and hands them to makeInstallation. Words that
 * readArguments cannot place end in the usage text and exit code 2, before anything is made; an
 * exception from the installation itself is printed and gives 1, and success gives 0.
 */
#include "platform/os/encoding.h"
#include "platform/os/path_resolver.h"
#include "starter/mkinstall/installation.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

bool readBank(std::string_view address, starter::InstallOptions& options)
{
    // The last colon divides host from port, so a host may hold colons itself: "::1:8080" gives
    // "::1" and 8080. An empty host, as in ":8080", is refused.
    const std::size_t colon = address.rfind(':');
    if (colon == 0 || colon == address.npos)
        return false;
    // Zero stands for "no port read". from_chars leaves it untouched for "host:" and for 70000,
    // which does not fit 16 bits, and the last test then refuses both; "80x" fails because reading
    // stops before the end.
    std::uint16_t port = 0;
    const char* const end = address.data() + address.size();
    const char* const stop = std::from_chars(address.data() + colon + 1, end, port).ptr;
    options.bankHost = address.substr(0, colon);
    options.bankPort = port;
    return stop == end && port != 0;
}

std::optional<starter::InstallOptions> readArguments(const std::vector<std::string_view>& words)
{
    starter::InstallOptions options;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // An option without its value matches no branch that needs one and, as it starts with
        // "--", cannot pass for the folder either, so it ends in the usage text.
        const bool hasValue = i + 1 < words.size();
        if (words[i] == "--passphrase" && hasValue) {
            // Kept in cp866, where a Cyrillic letter is one byte, so that the length check in
            // makeInstallation counts characters.
            options.passPhrase = WIN2DOS(platform::winFromUtf8(words[++i]));
        } else if (words[i] == "--channel" && hasValue && (words[i + 1] == "modem" || words[i + 1] == "tcp")) {
            options.modemChannel = words[++i] == "modem";
        } else if (words[i] == "--bank" && hasValue) {
            if (!readBank(words[++i], options))
                return std::nullopt;
        } else if (words[i] == "--unregistered") {
            options.unregistered = true;
            options.crypto = "alpha";
        } else if (words[i] == "--crypto" && hasValue) {
            options.crypto = words[++i];
            if (std::ranges::count(starter::cryptoModules(), options.crypto) == 0)
                return std::nullopt;
        } else if (options.folder.empty() && !words[i].starts_with("--")) {
            // Only the first plain word is the folder; a second one falls through to the refusal
            // below.
            options.folder = platform::storedPath(words[i]);
        } else {
            return std::nullopt;
        }
    }
    // Without keys there is nothing for a pass phrase to protect.
    if (options.folder.empty() || (options.unregistered && options.crypto != "alpha") ||
        (!options.unregistered && options.passPhrase.empty()))
        return std::nullopt;
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    // The words are views of argv's strings, and the options keep copies of what they need.
    const std::optional<starter::InstallOptions> options = readArguments({argv + 1, argv + argc});
    if (!options) {
        std::fputs("usage: mkinstall DIR --passphrase TEXT [--bank HOST:PORT] [--crypto omega|gamma|alpha|beta|delta]\n"
                   "                 [--channel tcp|modem]\n"
                   "       mkinstall DIR --unregistered [--bank HOST:PORT] [--channel tcp|modem]\n"
                   "Without --bank, the practice bank gets a port of 127.0.0.1 on which nothing listens now.\n",
                   stderr);
        return kBadUsage;
    }
    try {
        starter::makeInstallation(*options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mkinstall: %s\n", error.what());
        return kFailed;
    }
    return 0;
}
