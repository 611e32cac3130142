/*
 * Lists, starts and stops NetworkManager connections by running nmcli and judging by its exit
 * code; nothing is kept between calls.
 */
#include "platform/dialup/dial_up.h"

#include "platform/os/process.h"

#include <sstream>

namespace dialup {
namespace {

std::optional<platform::ProcessResult> nmcli(std::vector<std::string> arguments)
{
    return platform::runProcess({.program = "nmcli", .arguments = std::move(arguments)});
}

}  // namespace

std::vector<std::string> listEntries()
{
    // Unescaped, a name such as Home:VPN arrives in the form dial needs, not as Home\:VPN.
    const auto listing = nmcli({"--terse", "--escape", "no", "--fields", "NAME", "connection", "show"});
    if (!listing || listing->exitCode != 0)
        return {};

    std::vector<std::string> entries;
    std::istringstream lines(listing->output);
    for (std::string line; std::getline(lines, line);)
        entries.push_back(line);
    return entries;
}

bool dial(const std::string& entry, const std::function<void(DialEvent)>& report)
{
    report(DialEvent::Dialing);
    // An empty name counts as a call that could not be made: Dialing, Error, NotConnected. A
    // nonzero exit code skips Error.
    const auto call = entry.empty() ? std::nullopt : nmcli({"connection", "up", "id", entry});
    if (call && call->exitCode == 0)
        return true;
    if (!call)
        report(DialEvent::Error);
    report(DialEvent::NotConnected);
    return false;
}

void hangUp(const std::string& entry)
{
    if (!entry.empty())
        nmcli({"connection", "down", "id", entry});
}

}  // namespace dialup
