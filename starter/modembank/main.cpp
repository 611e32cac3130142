/*
 * Runs the practice bank on a modem line from the command line: it reads the folder, an optional
 * line name and the busy numbers, then hands a Line the office built on that bank.
 */
#include "platform/os/encoding.h"
#include "platform/os/path_resolver.h"
#include "starter/modembank/bank_office.h"

#include <cstdio>

namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    modembank::HostOptions options;
    std::vector<std::string_view> places;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Takes the following word as well, hence the ++i. The host compares bare digits, so
        // "8-555" would match no call.
        if (words[i] == "--busy" && i + 1 < words.size())
            options.busyNumbers.emplace_back(words[++i]);
        else if (!words[i].starts_with("--"))
            places.push_back(words[i]);
        else
            places.clear();
    }
    if (places.empty() || places.size() > 2) {
        std::fputs("usage: modembank DIR/BANK [LINE] [--busy NUMBER]...\n", stderr);
        return kBadUsage;
    }
    try {
        const std::string folder = platform::storedPath(places[0]);
        practicebank::Bank bank(folder);
        modembank::BankOffice office(bank);
        // The installation's settings name the line BANK\modem-line.
        const std::string name =
            places.size() == 2 ? platform::storedPath(places[1]) : bank.settings().folder + "modem-line";
        modembank::Line line{name};
        std::printf("The practice bank answers the modem line %s\n", platform::resolvePath(name).c_str());
        // serve keeps running, so without the flush a piped message could sit in the buffer.
        std::fflush(stdout);
        // A failed call is reported inside serve; what arrives below is a failure to set up a
        // line.
        line.serve(office, options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "modembank: %s\n", platform::toUtf8(error.what()).c_str());
        return kFailed;
    }
    return 0;
}
