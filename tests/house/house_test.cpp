// The rules of the house, read from the code itself: every include points down or stays on its floor, the two
// transports share only what lies below them, and every export of a plug-in runs through the export guard.

#include <gmock/gmock.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = DESK_SOURCE_DIR;

/// The floors from the ground up, as docs/architecture.md draws them; what no floor names is not the product's.
const std::map<std::string, int> kFloors{
    {"platform", 0}, {"kernel", 1},     {"account", 2},   {"view", 3},    {"contracts", 4},
    {"shell", 5},    {"formplayer", 5}, {"documents", 5}, {"modules", 5}, {"comm", 5},
    {"crypto", 5},   {"enrol", 5},      {"drivers", 5},   {"tools", 5},
};
constexpr int kNotTheProducts = 6;

int floorOf(const std::string& relative)
{
    const auto floor = kFloors.find(relative.substr(0, relative.find('/')));
    return floor == kFloors.end() ? kNotTheProducts : floor->second;
}

std::string contentOf(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The sources below a folder of the checkout, by their paths, without tests.
void addSourcesUnder(const std::string& folder, std::map<std::string, std::string>& sources)
{
    for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
        const std::string relative = fs::relative(entry.path(), kSource).generic_string();
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp") &&
            relative.find("/tests/") == std::string::npos)
            sources[relative] = contentOf(entry.path());
    }
}

/// The product's sources by their paths below the checkout, without tests.
std::map<std::string, std::string> productSources()
{
    std::map<std::string, std::string> sources;
    for (const auto& [folder, floor] : kFloors)
        addSourcesUnder(folder, sources);
    return sources;
}

std::vector<std::string> includesOf(const std::string& text)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re", std::regex::multiline);
    std::vector<std::string> found;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), include); match != std::sregex_iterator(); ++match)
        found.push_back((*match)[1]);
    return found;
}

bool within(const std::string& path, std::string_view folder)
{
    return path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/';
}

TEST(House, EveryIncludePointsDownOrStaysOnItsFloor)
{
    std::vector<std::string> upwards;
    for (const auto& [path, text] : productSources())
        for (const std::string& included : includesOf(text))
            if (floorOf(included) > floorOf(path))
                upwards.push_back(path + " -> " + included);
    EXPECT_THAT(upwards, testing::IsEmpty());
}

TEST(House, NeitherTransportIncludesTheOther)
{
    const std::vector<std::pair<std::string_view, std::string_view>> apart{
        {"comm/modem", "comm/tcp"}, {"comm/modem", "comm/netlink"}, {"comm/modem", "comm/netlinkb"},
        {"comm/tcp", "comm/modem"}, {"comm/netlink", "comm/modem"}, {"comm/netlinkb", "comm/modem"},
    };
    std::vector<std::string> crossing;
    for (const auto& [path, text] : productSources())
        for (const std::string& included : includesOf(text))
            for (const auto& [from, to] : apart)
                if (within(path, from) && within(included, to))
                    crossing.push_back(path + " -> " + included);
    EXPECT_THAT(crossing, testing::IsEmpty());
}

/// The text as the compiler reads it: each line that ends in a backslash joined to the next, as in a macro.
std::string spliced(std::string text)
{
    for (std::size_t at = text.find("\\\n"); at != std::string::npos; at = text.find("\\\n", at))
        text.replace(at, 2, " ");
    return text;
}

/// Where the bracket at `open` closes, past string and character literals and comments; npos when it never does.
std::size_t closing(const std::string& text, std::size_t open)
{
    const char opener = text[open];
    const char closer = opener == '(' ? ')' : '}';
    int depth = 0;
    for (std::size_t at = open; at < text.size(); ++at) {
        const char here = text[at];
        // A quote after a digit or a letter separates digits.
        if (here == '"' || (here == '\'' && !std::isalnum(static_cast<unsigned char>(text[at - 1])))) {
            while (++at < text.size() && text[at] != here)
                at += text[at] == '\\' ? 1 : 0;
        } else if (text.compare(at, 2, "//") == 0) {
            at = std::min(text.find('\n', at), text.size());
        } else if (text.compare(at, 2, "/*") == 0) {
            at = std::min(text.find("*/", at), text.size());
        } else if (here == opener) {
            ++depth;
        } else if (here == closer && --depth == 0) {
            return at;
        }
    }
    return std::string::npos;
}

/// A function that a source declares or defines with EXPORTED, also in a macro that defines exports: its name and,
/// for a definition, its body and the first statement of that.
struct Export {
    std::string name;
    bool defined = false;
    std::string body;
    std::string first;
};

std::vector<Export> exportsOf(const std::string& source)
{
    static const std::regex exported(R"(^[ \t]*(#[ \t]*define[ \t]+\w+\([^)\n]*\)[ \t]*)?EXPORTED\b)",
                                     std::regex::multiline);
    static const std::regex name(R"((\w+)\s*\()");
    const std::string text = spliced(source);
    std::vector<Export> found;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), exported); match != std::sregex_iterator();
         ++match) {
        const std::size_t start = match->position() + match->length();
        const std::size_t end = text.find_first_of(";{", start);
        std::smatch named;
        const std::string signature = text.substr(start, end - start);
        if (end == std::string::npos || !std::regex_search(signature, named, name))
            continue;
        if (text[end] == ';') {
            found.push_back({.name = named[1]});
            continue;
        }
        const std::size_t body = text.find_first_not_of(" \n", end + 1);
        const std::size_t close = text.find_last_not_of(" \n", std::min(closing(text, end), text.size()) - 1) + 1;
        found.push_back({.name = named[1],
                         .defined = true,
                         .body = text.substr(body, close - body),
                         .first = text.substr(body, text.find_first_of(";\n", body) - body)});
    }
    return found;
}

/// Whether what follows an export's first statement, the call of its guard, still calls anything, which would run
/// unguarded: it may only give or store what the guard gave.
bool callsAfterTheGuard(const std::string& body)
{
    static const std::regex call(R"(\b(?!if\b|return\b|while\b|for\b|switch\b|sizeof\b)\w+\s*\()");
    const std::size_t open = body.find('(');
    const std::size_t close = open == std::string::npos ? std::string::npos : closing(body, open);
    if (close == std::string::npos)
        return false;
    std::string rest = body.substr(close + 1);
    rest = std::regex_replace(rest, std::regex(R"(//[^\n]*)"), "");
    return std::regex_search(rest, call);
}

/// The folders of the plug-ins, and of the script libraries that scripts load by name.
const std::vector<std::string> kPlugInFolders{
    "modules", "comm", "crypto", "enrol", "drivers", "documents", "formplayer", "view/acctlib5", "starter/practicelib"};

// An export that only hands over to another export of the same file is guarded by that one; one that gives a constant
// (a literal, or the address of an object of its own) has nothing that could throw.
TEST(House, EveryExportOfAPlugInRunsThroughTheGuard)
{
    // The functions that enter platform/os/export_guard.h themselves.
    const std::set<std::string> entries{"guardExport", "enterModule", "enterModuleVoid", "showSettings"};
    static const std::regex entered(R"(^(return\s+|[^=;(){}]*=\s*)?(\w+::)*(\w+)\s*[(<])");
    static const std::regex constant(R"(^return\s+(&\w+|\d+|("([^"\\]|\\.)*"\s*)+(_\w+)?);$)");
    // A function made visible in any other way would escape the check.
    static const std::regex otherwise(R"(extern\s*"C"|JNIEXPORT|visibility\s*\(|#\s*pragma\s+GCC\s+visibility)");
    std::vector<std::string> bypassing;
    for (const std::string& folder : kPlugInFolders) {
        std::map<std::string, std::string> sources;
        addSourcesUnder(folder, sources);
        std::set<std::string> declared;
        std::set<std::string> defined;
        for (const auto& [path, text] : sources) {
            if (std::smatch other; std::regex_search(text, other, otherwise))
                bypassing.push_back(path + ": exports with " + other.str() + " rather than EXPORTED");
            const auto exports = exportsOf(text);
            std::set<std::string> names;
            for (const Export& one : exports) {
                names.insert(one.name);
                (one.defined ? defined : declared).insert(one.name);
            }
            for (const Export& one : exports) {
                if (!one.defined || std::regex_match(one.body, constant))
                    continue;
                std::smatch call;
                if (!std::regex_search(one.first, call, entered) ||
                    (!entries.contains(call[3]) && !names.contains(call[3])))
                    bypassing.push_back(path + ": " + one.name + ": " + one.first);
                else if (callsAfterTheGuard(one.body))
                    bypassing.push_back(path + ": " + one.name + " works on after its guard");
            }
        }
        // What a header declares is checked where it is defined, which is found only when that says EXPORTED too.
        for (const std::string& name : declared)
            if (!defined.contains(name))
                bypassing.push_back(folder + ": " + name + " is defined without EXPORTED");
    }
    EXPECT_THAT(bypassing, testing::IsEmpty());
}

}  // namespace
