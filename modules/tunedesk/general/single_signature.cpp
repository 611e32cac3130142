/*
 * Reads and switches the STAT codes in the user's qtype.dat, treating the file as text. The test
 * and the switch both go through withStatusChanged, so they agree on which lines count.
 */
#include "modules/tunedesk/general/single_signature.h"

#include "account/user.h"
#include "kernel/data/taskfile/task_lines.h"
#include "modules/tunedesk/common/settings.h"
#include "platform/os/file_system.h"

namespace tunedesk {
namespace {

constexpr std::string_view kFirstOnly = "8";
constexpr std::string_view kBoth = "12";

std::string registryPath()
{
    return account::getUserPath() + "qtype.dat";
}

// Copies the text line by line with its line ends and swaps the value where STAT equals from.
// Going from 8 to 12, a line "STAT = 8" with a blank and a carriage return after it keeps both
// behind the new 12.
std::string withStatusChanged(std::string_view registry, std::string_view from, std::string_view to)
{
    std::string changed;
    while (!registry.empty()) {
        const std::size_t feed = registry.find('\n');
        const std::string_view line = registry.substr(0, feed == std::string_view::npos ? feed : feed + 1);
        const std::string_view text = line.substr(0, line.find_last_not_of(" \t\r\n") + 1);
        const core::SimplePair pair = core::parsePair(text);
        if (pair.name == "STAT" && pair.value == from)
            changed.append("STAT = ").append(to).append(line.substr(text.size()));
        else
            changed += line;
        registry.remove_prefix(line.size());
    }
    return changed;
}

}  // namespace

bool usesSingleSignature()
{
    const auto registry = platform::readFile(registryPath());
    // A trial switch from 8 to 12 changes the text only if some line holds 8. An unreadable file
    // gives false, without a message.
    return registry && withStatusChanged(*registry, kFirstOnly, kBoth) != *registry;
}

bool setSingleSignature(bool single)
{
    const std::string path = registryPath();
    const auto registry = platform::readFile(path);
    if (!registry)
        return showReadError(path);
    const std::string changed = withStatusChanged(*registry, single ? kBoth : kFirstOnly, single ? kFirstOnly : kBoth);
    return platform::writeFile(path, changed) || showWriteError(path);
}

}  // namespace tunedesk
