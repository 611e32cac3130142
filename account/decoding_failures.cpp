#include "account/decoding_failures.h"

#include "account/user.h"
#include "platform/os/file_system.h"
#include "platform/os/split_text.h"

#include <algorithm>
#include <ranges>
#include <set>
#include <string>
#include <vector>

namespace account {
namespace {

constexpr std::string_view kListName = "undecoded.lst";

/// What this process has noted, also when the list could not be written, by the answers' paths.
std::set<std::string, std::less<>>& notedHere()
{
    static std::set<std::string, std::less<>> paths;
    return paths;
}

std::string answerPath(std::string_view source)
{
    return getRecievePath() + std::string(source);
}

std::string listPath()
{
    return getUserPath() + std::string(kListName);
}

/// Missing or unreadable, the list is empty: at worst an answer holds the user once more.
std::vector<std::string> readList()
{
    std::vector<std::string> sources;
    const auto text = platform::readFile(listPath());
    if (!text)
        return sources;
    for (std::string_view source : platform::splitText(*text, '\n')) {
        if (source.ends_with('\r'))
            source.remove_suffix(1);
        if (!source.empty())
            sources.emplace_back(source);
    }
    return sources;
}

}  // namespace

bool noteFailedDecoding(std::string_view source)
{
    notedHere().emplace(answerPath(source));
    std::vector<std::string> sources = readList();
    std::erase_if(sources, [](const std::string& noted) { return !platform::isFile(answerPath(noted)); });
    if (std::ranges::find(sources, source) == sources.end())
        sources.emplace_back(source);

    std::string text;
    for (const std::string& noted : sources)
        text.append(noted).append("\n");
    // Replaced whole, so that another workstation on the folder reads the old list or the new one.
    return platform::writeFile(listPath(), text, platform::Durability::OldOrNew);
}

bool hasFailedDecoding(std::string_view source)
{
    if (notedHere().contains(answerPath(source)))
        return true;
    const std::vector<std::string> sources = readList();
    return std::ranges::find(sources, source) != sources.end();
}

}  // namespace account
