#include "tests/house/house_rules.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

namespace house {
namespace {

namespace fs = std::filesystem;

/// The floors from the ground up, as docs/architecture.md draws them; what no floor names is not the product's.
const std::map<std::string, int, std::less<>> kFloors{
    {"platform", 0}, {"kernel", 1},     {"account", 2},   {"view", 3},    {"contracts", 4},
    {"shell", 5},    {"formplayer", 5}, {"documents", 5}, {"modules", 5}, {"comm", 5},
    {"crypto", 5},   {"enrol", 5},      {"drivers", 5},   {"tools", 5},
};
constexpr int kNotTheProducts = 6;
constexpr int kTopFloor = 5;

/// The folders read besides the floors: the practice installation's script library is loaded by name too.
const std::vector<std::string> kAlsoRead{"starter"};

/// The folders whose libraries are loaded by name, and view/ and the main program, whose exports serve the same
/// by-name contracts.
const std::vector<std::string> kExportingFolders{"modules",   "comm",       "crypto", "enrol", "drivers",
                                                 "documents", "formplayer", "view",   "shell", "starter/practicelib"};

/// The functions that enter the export guard themselves, with the namespace each is declared in.
const std::map<std::string, std::string, std::less<>> kGuardEntries{
    {"guardExport", "platform"},
    {"enterModule", "providers"},
    {"enterModuleVoid", "providers"},
    {"showSettings", "providers"},
};

/// Where the entries are declared; a function of the same name anywhere else could take their calls.
const std::set<std::string, std::less<>> kGuardOwners{
    "platform/os/export_guard.h",
    "crypto/providers/shared/module_entry.h",
    "crypto/providers/shared/settings_entry.h",
    "crypto/providers/shared/settings_entry.cpp",
};

/// Folders of the top floor that others on it may include, and which: a room, or every room below a folder ending
/// in '/', or every room for an empty name.
struct SharedRoom {
    std::string folder;
    std::vector<std::string> users;
};
const std::vector<SharedRoom> kSharedRooms{
    {"shell/controls", {""}},  // the input controls that forms, lists and dialogs share
    {"comm/parcel", {"comm/tcp", "comm/modem"}},
    {"comm/tcp", {"comm/netlink", "comm/netlinkb"}},  // the shells of one transport
    {"crypto/providers/shared", {"crypto/", "enrol/"}},
    {"crypto/ukt", {"crypto/gamma"}},  // a library that sealgamma links
    {"enrol/shared", {"enrol/"}},
    {"tools/certutil/output", {"tools/certutil", "crypto/delta"}},
};

/// The folders of one transport each.
const std::vector<std::vector<std::string>> kTransports{{"comm/modem"}, {"comm/tcp", "comm/netlink", "comm/netlinkb"}};

bool within(std::string_view path, std::string_view folder)
{
    return path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/';
}

bool withinAny(std::string_view path, const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders)
        if (within(path, folder))
            return true;
    return false;
}

int floorOf(std::string_view relative)
{
    const auto floor = kFloors.find(relative.substr(0, relative.find('/')));
    return floor == kFloors.end() ? kNotTheProducts : floor->second;
}

std::string contentOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// Where the literal that starts at `at` ends (one past its closing quote), for plain, prefixed and raw literals; or
/// `at` when none starts there.
std::size_t pastLiteral(std::string_view text, std::size_t at)
{
    std::size_t quote = at;
    while (quote < text.size() && quote - at < 3 &&
           (text[quote] == 'u' || text[quote] == '8' || text[quote] == 'U' || text[quote] == 'L' || text[quote] == 'R'))
        ++quote;
    if (quote >= text.size() || (text[quote] != '"' && text[quote] != '\''))
        return at;
    // A prefix belongs to the literal only when no identifier runs into it; a quote after a digit or a letter
    // separates digits.
    if (at > 0 && isIdentifierChar(text[at - 1]))
        return at;
    const bool raw = quote > at && text[quote - 1] == 'R' && text[quote] == '"';
    if (raw) {
        const std::size_t open = text.find('(', quote);
        if (open == std::string_view::npos)
            return text.size();
        const std::string closing = ")" + std::string(text.substr(quote + 1, open - quote - 1)) + "\"";
        const std::size_t end = text.find(closing, open);
        return end == std::string_view::npos ? text.size() : end + closing.size();
    }
    const char mark = text[quote];
    std::size_t end = quote + 1;
    while (end < text.size() && text[end] != mark && text[end] != '\n')
        end += text[end] == '\\' ? 2 : 1;
    return std::min(end + 1, text.size());
}

/// The text as the compiler reads it: each line that ends in a backslash joined to the next, and each comment one
/// space, while literals stay as they are.
std::string compilerText(std::string_view raw)
{
    std::string spliced;
    spliced.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size(); ++at) {
        if (raw[at] == '\\' && at + 1 < raw.size() && raw[at + 1] == '\n')
            ++at;
        else if (raw[at] == '\\' && at + 2 < raw.size() && raw[at + 1] == '\r' && raw[at + 2] == '\n')
            at += 2;
        else
            spliced += raw[at];
    }
    std::string text;
    text.reserve(spliced.size());
    for (std::size_t at = 0; at < spliced.size();) {
        if (const std::size_t end = pastLiteral(spliced, at); end != at) {
            text.append(spliced, at, end - at);
            at = end;
        } else if (spliced.compare(at, 2, "//") == 0) {
            at = std::min(spliced.find('\n', at), spliced.size());
            text += ' ';
        } else if (spliced.compare(at, 2, "/*") == 0) {
            at = std::min(spliced.find("*/", at + 2), spliced.size() - 2) + 2;
            text += ' ';
        } else {
            text += spliced[at++];
        }
    }
    return text;
}

/// A directive's line, without its '#': for each line that begins with one.
void forEachDirective(std::string_view text, const std::function<void(std::string_view)>& take)
{
    for (std::size_t line = 0; line < text.size();) {
        std::size_t end = text.find('\n', line);
        if (end == std::string_view::npos)
            end = text.size();
        const std::size_t first = text.find_first_not_of(" \t", line);
        if (first < end && text[first] == '#')
            take(text.substr(first + 1, end - first - 1));
        line = end + 1;
    }
}

/// The text without its directives, each line of them left empty.
std::string withoutDirectives(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t line = 0; line < text.size();) {
        std::size_t end = text.find('\n', line);
        if (end == std::string_view::npos)
            end = text.size();
        const std::size_t first = text.find_first_not_of(" \t", line);
        if (!(first < end && text[first] == '#'))
            kept.append(text, line, end - line);
        kept += '\n';
        line = end + 1;
    }
    return kept;
}

/// The room of a path on the top floor: a shared folder, a host (shell, formplayer, documents) or one plug-in's folder;
/// empty below the top floor.
std::string roomOf(std::string_view path)
{
    if (floorOf(path) != kTopFloor)
        return {};
    for (const SharedRoom& shared : kSharedRooms)
        if (within(path, shared.folder))
            return shared.folder;
    const std::size_t first = path.find('/');
    const std::string top(path.substr(0, first));
    if (top == "shell" || top == "formplayer" || top == "documents")
        return top;
    const std::size_t second = path.find('/', first + 1);
    return second == std::string_view::npos ? std::string(path) : std::string(path.substr(0, second));
}

bool mayEnter(const std::string& room, const std::string& other)
{
    for (const SharedRoom& shared : kSharedRooms) {
        if (shared.folder != other)
            continue;
        for (const std::string& user : shared.users)
            if (user.empty() || room == user || (user.ends_with('/') && room.starts_with(user)))
                return true;
    }
    return false;
}

// ---- Macros ----

struct Macro {
    bool function = false;
    std::vector<std::string> parameters;
    std::string body;
};
using Macros = std::map<std::string, Macro, std::less<>>;

/// EXPORTED is what the rules look for, so it is never expanded.
constexpr std::string_view kExportMark = "EXPORTED";

Macros definitionsOf(std::string_view text)
{
    static const std::regex define(R"(^\s*define\s+(\w+)(\(([^)]*)\))?\s*(.*)$)");
    Macros macros;
    forEachDirective(text, [&](std::string_view directive) {
        std::match_results<std::string_view::const_iterator> match;
        if (!std::regex_search(directive.begin(), directive.end(), match, define) || match[1].str() == kExportMark)
            return;
        Macro macro{.function = match[2].matched, .body = match[4]};
        std::stringstream parameters(match[3]);
        for (std::string parameter; std::getline(parameters, parameter, ',');) {
            parameter.erase(0, parameter.find_first_not_of(" \t"));
            parameter.erase(parameter.find_last_not_of(" \t") + 1);
            macro.parameters.push_back(parameter == "..." ? "__VA_ARGS__" : parameter);
        }
        macros[match[1]] = macro;
    });
    return macros;
}

/// The arguments of a call whose '(' is at `open`, split at the commas outside brackets; and where it closes.
std::vector<std::string> argumentsAt(std::string_view text, std::size_t open, std::size_t& close)
{
    std::vector<std::string> arguments(1);
    int depth = 0;
    for (std::size_t at = open; at < text.size();) {
        if (const std::size_t end = pastLiteral(text, at); end != at) {
            arguments.back().append(text.substr(at, end - at));
            at = end;
            continue;
        }
        const char here = text[at];
        if (here == '(' || here == '[' || here == '{')
            ++depth;
        else if (here == ')' || here == ']' || here == '}')
            --depth;
        if (depth == 0) {
            close = at;
            return arguments;
        }
        if (here == ',' && depth == 1)
            arguments.emplace_back();
        else if (at != open)
            arguments.back() += here;
        ++at;
    }
    close = std::string_view::npos;
    return {};
}

std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\n\r");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1));
}

std::string expanded(std::string_view text, const Macros& macros, std::set<std::string>& expanding);

/// A function-like macro's body with its parameters replaced, as the preprocessor does before it reads the result
/// again: stringised with '#', pasted with '##', expanded otherwise.
std::string substituted(const Macro& macro, const std::vector<std::string>& arguments, const Macros& macros,
                        std::set<std::string>& expanding)
{
    const auto argumentOf = [&](std::string_view name) -> std::optional<std::string> {
        for (std::size_t index = 0; index < macro.parameters.size(); ++index) {
            if (macro.parameters[index] != name)
                continue;
            if (name != "__VA_ARGS__")
                return index < arguments.size() ? trimmed(arguments[index]) : std::string();
            std::string rest;
            for (std::size_t more = index; more < arguments.size(); ++more)
                rest += (more == index ? "" : ",") + arguments[more];
            return trimmed(rest);
        }
        return std::nullopt;
    };
    const std::string& body = macro.body;
    std::string result;
    for (std::size_t at = 0; at < body.size();) {
        if (const std::size_t end = pastLiteral(body, at); end != at) {
            result.append(body, at, end - at);
            at = end;
        } else if (isIdentifierChar(body[at])) {
            std::size_t end = at;
            while (end < body.size() && isIdentifierChar(body[end]))
                ++end;
            const std::string_view name(body.data() + at, end - at);
            const auto argument = argumentOf(name);
            const std::string before = trimmed(result);
            const bool stringised = argument && before.ends_with('#') && !before.ends_with("##");
            const bool pasted = before.ends_with("##") || trimmed(body.substr(end)).starts_with("##");
            if (!argument) {
                result += name;
            } else if (stringised) {
                result.erase(result.rfind('#'));
                result += '"' + *argument + '"';
            } else {
                result += pasted ? *argument : expanded(*argument, macros, expanding);
            }
            at = end;
        } else {
            result += body[at++];
        }
    }
    for (std::size_t paste = result.find("##"); paste != std::string::npos; paste = result.find("##")) {
        const std::size_t from = result.find_last_not_of(" \t", paste - 1) + 1;
        const std::size_t to = result.find_first_not_of(" \t", paste + 2);
        result.erase(from, (to == std::string::npos ? result.size() : to) - from);
    }
    return result;
}

/// The text with the macros expanded, each not inside its own expansion.
std::string expanded(std::string_view text, const Macros& macros, std::set<std::string>& expanding)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t end = pastLiteral(text, at); end != at) {
            result.append(text.substr(at, end - at));
            at = end;
            continue;
        }
        if (!isIdentifierChar(text[at]) || (at > 0 && isIdentifierChar(text[at - 1]))) {
            result += text[at++];
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && isIdentifierChar(text[end]))
            ++end;
        const std::string name(text.substr(at, end - at));
        const auto macro = macros.find(name);
        if (macro == macros.end() || expanding.contains(name) || std::isdigit(static_cast<unsigned char>(name[0]))) {
            result += name;
            at = end;
            continue;
        }
        if (!macro->second.function) {
            expanding.insert(name);
            result += ' ' + expanded(macro->second.body, macros, expanding) + ' ';
            expanding.erase(name);
            at = end;
            continue;
        }
        const std::size_t open = text.find_first_not_of(" \t\n", end);
        std::size_t close = std::string_view::npos;
        const auto arguments = open != std::string_view::npos && text[open] == '(' ? argumentsAt(text, open, close)
                                                                                   : std::vector<std::string>();
        if (close == std::string_view::npos) {
            result += name;
            at = end;
            continue;
        }
        expanding.insert(name);
        const std::string body = substituted(macro->second, arguments, macros, expanding);
        result += ' ' + expanded(body, macros, expanding) + ' ';
        expanding.erase(name);
        at = close + 1;
    }
    return result;
}

/// A macro's expansion where a name is expected, as the preprocessor makes it for an include.
std::string expandedName(std::string_view text, const Macros& macros)
{
    std::set<std::string> expanding;
    return trimmed(expanded(text, macros, expanding));
}

struct Include {
    std::string name;
    bool quoted = false;
};

/// What names no header that the rules can read: an include whose name the macros it sees do not make.
constexpr std::string_view kUnreadable = "<unreadable>/";

/// The includes of a source, in both forms and both directives (`include_next` looks further along the same
/// folders, which here are the root alone); a name that comes from a macro is expanded with the macros given.
std::vector<Include> includesOf(std::string_view text, const Macros& macros)
{
    static const std::regex directive(R"(^\s*include(_next)?\b\s*([\s\S]*)$)");
    static const std::regex named(R"re(^\s*(["<])([^">]+)[">]\s*$)re");
    std::vector<Include> found;
    forEachDirective(text, [&](std::string_view line) {
        std::match_results<std::string_view::const_iterator> match;
        if (!std::regex_search(line.begin(), line.end(), match, directive))
            return;
        std::string name = match[2];
        std::smatch literal;
        if (!std::regex_match(name, literal, named)) {
            name = expandedName(name, macros);
            if (!std::regex_match(name, literal, named)) {
                found.push_back({.name = std::string(kUnreadable) + trimmed(match[2].str()), .quoted = false});
                return;
            }
        }
        found.push_back({.name = literal[2], .quoted = literal[1] == "\""});
    });
    return found;
}

/// Whether a source names an include through a macro, so that its includes depend on the macros it sees.
bool includesThroughMacros(std::string_view text)
{
    static const std::regex byMacro(R"(^\s*include(_next)?\b\s*[^\s"<])");
    bool through = false;
    forEachDirective(text, [&](std::string_view line) {
        through = through || std::regex_search(line.begin(), line.end(), byMacro);
    });
    return through;
}

/// What an include reaches, by its path below the root, as the compiler finds it: a quoted name beside the file
/// first, then either form below the root, the one folder the build adds. A quoted name found nowhere keeps its
/// name; a bracketed one found nowhere is the system's, and empty.
std::string resolved(const Tree& tree, const std::string& from, const Include& include)
{
    const auto inTree = [&](const fs::path& relative) -> std::optional<std::string> {
        const fs::path normal = relative.lexically_normal();
        if (normal.empty() || *normal.begin() == "..")
            return std::nullopt;
        if (tree.sources.contains(normal.generic_string()) || fs::is_regular_file(tree.root / normal))
            return normal.generic_string();
        return std::nullopt;
    };
    if (include.name.starts_with(kUnreadable))
        return include.name;
    if (include.quoted)
        if (auto beside = inTree(fs::path(from).parent_path() / include.name))
            return *beside;
    if (auto below = inTree(include.name))
        return *below;
    return include.quoted ? include.name : std::string();
}

/// What the rules look up again and again: each source's includes as the compiler finds them, and its macros.
struct Index {
    std::map<std::string, std::vector<std::string>, std::less<>> includes;
    std::map<std::string, Macros, std::less<>> definitions;
};

Macros macrosSeenBy(const Index& index, const std::string& path);

// The includes named through a macro are read once the includes named plainly have given each source the macros it
// sees.
Index indexOf(const Tree& tree)
{
    Index index;
    for (const auto& [path, text] : tree.sources)
        if (text.find("define") != std::string::npos)
            if (Macros macros = definitionsOf(text); !macros.empty())
                index.definitions[path] = std::move(macros);
    const auto reachedBy = [&](const std::string& path, const std::string& text, const Macros& macros) {
        std::vector<std::string> reached;
        for (const Include& include : includesOf(text, macros))
            if (std::string to = resolved(tree, path, include); !to.empty())
                reached.push_back(to);
        return reached;
    };
    const Macros none;
    for (const auto& [path, text] : tree.sources) {
        const auto own = index.definitions.find(path);
        index.includes[path] = reachedBy(path, text, own == index.definitions.end() ? none : own->second);
    }
    for (const auto& [path, text] : tree.sources)
        if (includesThroughMacros(text))
            index.includes[path] = reachedBy(path, text, macrosSeenBy(index, path));
    return index;
}

/// The macros a source sees: its own and those of every header of the tree that it includes, directly or not.
/// A source and every header of the tree that it includes, directly or not, nearest first.
std::vector<std::string> reachedFrom(const Index& index, const std::string& path)
{
    std::vector<std::string> reached{path};
    std::set<std::string, std::less<>> seen{path};
    for (std::size_t next = 0; next < reached.size(); ++next)
        if (const auto found = index.includes.find(reached[next]); found != index.includes.end())
            for (const std::string& to : found->second)
                if (seen.insert(to).second)
                    reached.push_back(to);
    return reached;
}

Macros macrosSeenBy(const Index& index, const std::string& path)
{
    const std::vector<std::string> reached = reachedFrom(index, path);
    Macros macros;
    for (auto header = reached.rbegin(); header != reached.rend(); ++header)
        if (const auto found = index.definitions.find(*header); found != index.definitions.end())
            for (const auto& [name, macro] : found->second)
                macros[name] = macro;
    return macros;
}

/// Each include of each source, as `take(from, to)`, with both paths below the root.
void forEachInclude(const Tree& tree, const std::function<void(const std::string&, const std::string&)>& take)
{
    const Index index = indexOf(tree);
    for (const auto& [path, reached] : index.includes)
        for (const std::string& to : reached)
            take(path, to);
}

// ---- Exports ----

/// Where the bracket at `open` closes, past literals; npos when it never does.
std::size_t closing(std::string_view text, std::size_t open)
{
    int depth = 0;
    for (std::size_t at = open; at < text.size();) {
        if (const std::size_t end = pastLiteral(text, at); end != at) {
            at = end;
            continue;
        }
        const char here = text[at];
        if (here == '(' || here == '[' || here == '{')
            ++depth;
        else if ((here == ')' || here == ']' || here == '}') && --depth == 0)
            return at;
        ++at;
    }
    return std::string_view::npos;
}

/// Where the first statement of `text` ends: its ';' outside brackets and literals.
std::size_t statementEnd(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t end = pastLiteral(text, at); end != at) {
            at = end;
        } else if (text[at] == '(' || text[at] == '[' || text[at] == '{') {
            at = closing(text, at);
            if (at == std::string_view::npos)
                return text.size();
            ++at;
        } else if (text[at] == ';') {
            return at;
        } else {
            ++at;
        }
    }
    return text.size();
}

/// Whether the identifier `word` stands at `at`, with no identifier around it.
bool wordAt(std::string_view text, std::size_t at, std::string_view word)
{
    return text.compare(at, word.size(), word) == 0 && (at == 0 || !isIdentifierChar(text[at - 1])) &&
           (at + word.size() >= text.size() || !isIdentifierChar(text[at + word.size()]));
}

/// Each place where `word` stands in the text as an identifier, outside literals.
std::vector<std::size_t> placesOf(std::string_view text, std::string_view word)
{
    std::vector<std::size_t> places;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t end = pastLiteral(text, at); end != at)
            at = end;
        else if (wordAt(text, at, word))
            places.push_back(std::exchange(at, at + word.size()));
        else
            ++at;
    }
    return places;
}

/// A function that a source declares or defines with EXPORTED: its name and, for a definition, its body.
struct Export {
    std::string name;
    std::size_t at = 0;
    bool defined = false;
    std::string body;
    std::string signature;
};

std::vector<Export> exportsOf(std::string_view text)
{
    static const std::regex named(R"((\w+)\s*\()");
    std::vector<Export> found;
    for (const std::size_t at : placesOf(text, kExportMark)) {
        const std::size_t start = at + kExportMark.size();
        std::size_t end = start;
        while (end < text.size() && text[end] != ';' && text[end] != '{')
            end = text[end] == '(' ? std::min(closing(text, end), text.size() - 1) + 1 : end + 1;
        const std::string signature(text.substr(start, end - start));
        std::smatch name;
        if (end >= text.size() || !std::regex_search(signature, name, named))
            continue;
        if (text[end] == ';') {
            found.push_back({.name = name[1], .at = at});
            continue;
        }
        const std::size_t close = closing(text, end);
        const std::string_view body =
            text.substr(end + 1, (close == std::string_view::npos ? text.size() : close) - end - 1);
        found.push_back({.name = name[1], .at = at, .defined = true, .body = trimmed(body), .signature = signature});
    }
    return found;
}

/// What the tree declares of its own that the rules need: its enumerations and its aliases of pointers, whose values
/// are copied without work; its structures of members alone, made empty without a constructor of their own; and the
/// names under which it declares only constant functions, whose every declaration says constexpr or consteval.
struct Declared {
    std::set<std::string, std::less<>> copiedFreely;
    std::set<std::string, std::less<>> plainStructures;
    /// The function names that each source declares, with constexpr or consteval and without.
    std::map<std::string, std::set<std::string>, std::less<>> constantIn;
    std::map<std::string, std::set<std::string>, std::less<>> otherIn;
    /// The names of constant functions as one source sees them: declared constant in it or a header it includes,
    /// and in none of those otherwise, so that a namesake elsewhere in the tree neither counts nor hides one.
    std::set<std::string, std::less<>> constantFunctions;

    [[nodiscard]] Declared seenFrom(const std::vector<std::string>& sources) const
    {
        Declared seen{.copiedFreely = copiedFreely, .plainStructures = plainStructures};
        std::set<std::string, std::less<>> others;
        for (const std::string& source : sources) {
            if (const auto found = constantIn.find(source); found != constantIn.end())
                seen.constantFunctions.insert(found->second.begin(), found->second.end());
            if (const auto found = otherIn.find(source); found != otherIn.end())
                others.insert(found->second.begin(), found->second.end());
        }
        for (const std::string& name : others)
            seen.constantFunctions.erase(name);
        return seen;
    }
};

Declared declaredIn(const Tree& tree)
{
    static const std::regex enumeration(R"(\benum\s+(?:class\s+|struct\s+)?(\w+))");
    static const std::regex pointerAlias(
        R"(\busing\s+(\w+)\s*=\s*(?:[\w:\s]+\*|[\w:\s]+\*?\s*\(\s*\*\s*\)\s*\([^;{}]*\))\s*;)");
    static const std::regex structure(R"(\bstruct\s+(\w+)\s*\{([^{}()=]*)\}\s*;)");
    // A function's declaration or definition: what stands before its name since the last statement or block, and the
    // name.
    static const std::regex function(R"((^|[;{}])([^;{}()]*?[\w*&>\]])\s+((?:::)?(?:\w+::)*)(\w+)\s*\()");
    static const std::regex constant(R"(\b(constexpr|consteval)\b)");
    static const std::set<std::string, std::less<>> notTypes{"return", "co_return", "throw", "else", "case", "do",
                                                             "new",    "delete",    "and",   "or",   "not"};
    Declared declared;
    for (const auto& [path, text] : tree.sources) {
        for (const std::regex* kind : {&enumeration, &pointerAlias})
            for (auto match = std::sregex_iterator(text.begin(), text.end(), *kind); match != std::sregex_iterator();
                 ++match)
                declared.copiedFreely.insert((*match)[1]);
        for (auto match = std::sregex_iterator(text.begin(), text.end(), structure); match != std::sregex_iterator();
             ++match)
            declared.plainStructures.insert((*match)[1]);
        for (auto match = std::sregex_iterator(text.begin(), text.end(), function); match != std::sregex_iterator();
             ++match) {
            const std::string before = trimmed((*match)[2].str());
            const std::string lastWord = before.substr(before.find_last_of(" \t\n") + 1);
            if (notTypes.contains(lastWord) || before.ends_with('='))
                continue;
            (std::regex_search(before, constant) ? declared.constantIn : declared.otherIn)[path].insert((*match)[4]);
        }
    }
    return declared;
}

/// Whether a value of the type is copied without work that may throw: a number, a pointer, a view of text, or one of
/// the tree's enumerations and pointer aliases.
bool copiedWithoutWork(std::string_view type, const Declared& declared)
{
    static const std::regex scalar(
        R"((const\s+)?((unsigned|signed|short|long)\s+)*(bool|char|char8_t|char16_t|char32_t|wchar_t|short|int|long|)"
        R"(unsigned|float|double|(std::)?(u?int\d+_t|size_t|ptrdiff_t|byte)|std::(u8|u16|u32)?string_view)(\s+const)?)");
    const std::string text = trimmed(type);
    if (text.ends_with('*') || text.ends_with("* const") || std::regex_match(text, scalar))
        return true;
    std::string bare = text.starts_with("const ") ? trimmed(text.substr(6)) : text;
    bare = bare.substr(bare.rfind(':') == std::string::npos ? 0 : bare.rfind(':') + 1);
    return declared.copiedFreely.contains(bare);
}

/// The parameters of an export, by name, with their types, from its signature.
std::map<std::string, std::string> parametersOf(std::string_view signature)
{
    static const std::regex named(R"((\w+)\s*\()");
    static const std::regex parameter(R"(^([\s\S]*[^\w\s][\s]*|[\s\S]*\w\s+)(\w+)$)");
    std::map<std::string, std::string> parameters;
    const std::string text(signature);
    std::smatch name;
    if (!std::regex_search(text, name, named))
        return parameters;
    std::size_t close = 0;
    for (const std::string& one : argumentsAt(text, name.position(0) + name.length(0) - 1, close)) {
        const std::string declared = trimmed(one.substr(0, one.find('=')));
        if (std::smatch part; std::regex_match(declared, part, parameter))
            parameters[part[2]] = trimmed(part[1].str());
    }
    return parameters;
}

/// Whether an argument is a value that the guard's caller has before any work: a literal, a name, an address, a cast
/// of one, a list of such in braces (the guard's own failure codes), an empty value of a standard type or of a
/// structure of members alone, or a constant function's result of such. A call of anything else, or a value that a
/// constructor makes, is work that would run before the guard.
bool isPlain(std::string_view argument, const Declared& declared)
{
    static const std::regex literal(
        R"(-?\s*(\d[\w.']*|true|false|nullptr|'([^'\\]|\\.)+'|("([^"\\]|\\.)*"\s*)+(_\w+)?))");
    static const std::regex name(R"([&-]?\s*(::)?(\w+\s*::\s*)*\w+)");
    static const std::regex cast(R"((static_cast|const_cast|reinterpret_cast)\s*<[^;{}]*>\s*\(([\s\S]*)\))");
    static const std::regex codes(R"(((::)?platform\s*::\s*FailureCodes\s*(<[^;{}()]*>)?\s*)?\{([\s\S]*)\})");
    static const std::regex made(R"(((?:::)?(?:\w+\s*::\s*)*)(\w+)\s*(\(([\s\S]*)\)|\{\s*\}))");
    static const std::regex empty(
        R"((std\s*::\s*(string|u16string|optional|vector|function|unique_ptr|shared_ptr)|QString|QByteArray)\s*)"
        R"((<[^;{}()]*>)?\s*(\(\s*\)|\{\s*\}))");
    const std::string text = trimmed(argument);
    if (std::regex_match(text, literal) || std::regex_match(text, name) || std::regex_match(text, empty))
        return true;
    const auto allPlain = [&](const std::string& inner) {
        std::size_t close = 0;
        for (const std::string& one : argumentsAt("(" + inner + ")", 0, close))
            if (!trimmed(one).empty() && !isPlain(one, declared))
                return false;
        return true;
    };
    std::smatch match;
    if (std::regex_match(text, match, cast))
        return closing(text, text.find('(')) == text.size() - 1 && isPlain(match[2].str(), declared);
    if (std::regex_match(text, match, codes))
        return closing(text, text.find('{')) == text.size() - 1 && allPlain(match[4]);
    if (!std::regex_match(text, match, made) || closing(text, match.position(3)) != text.size() - 1)
        return false;
    if (declared.plainStructures.contains(match[2].str()) && trimmed(match[4].str()).empty())
        return true;
    return match[3].str().starts_with('(') && declared.constantFunctions.contains(match[2].str()) && allPlain(match[4]);
}

/// Whether an argument is a lambda whose making does no work: it captures by reference, or copies a parameter whose
/// type copies without work; never everything by copy, nor a capture made from an expression.
bool isPlainLambda(std::string_view argument, const std::map<std::string, std::string>& parameters,
                   const Declared& declared)
{
    static const std::regex byReference(R"(\s*&\s*(\w+(\.\.\.)?)?\s*)");
    static const std::regex byCopy(R"(\s*(\w+)\s*)");
    const std::string text = trimmed(argument);
    if (!text.starts_with('['))
        return false;
    const std::size_t captures = closing(text, 0);
    if (captures == std::string::npos)
        return false;
    std::stringstream list(text.substr(1, captures - 1));
    for (std::string one; std::getline(list, one, ',');) {
        if (std::regex_match(one, byReference))
            continue;
        std::smatch copied;
        if (!std::regex_match(one, copied, byCopy))
            return false;
        const auto parameter = parameters.find(copied[1]);
        if (parameter == parameters.end() || !copiedWithoutWork(parameter->second, declared))
            return false;
    }
    const std::size_t body = text.find('{', captures);
    return body != std::string::npos && closing(text, body) == text.size() - 1;
}

/// The call that a statement makes first: `callee(arguments)` alone, given or stored.
struct FirstCall {
    std::string stored;
    std::string qualifier;
    std::string callee;
    std::vector<std::string> arguments;
};

std::optional<FirstCall> firstCallOf(std::string_view statement)
{
    static const std::regex call(
        R"(^(return\s+|[^=;(){}<>!]*[^=;(){}<>!]=\s*)?((?:::)?(?:\w+::)*)(\w+)\s*(<[^;{}()]*>)?\s*\()");
    const std::string text = trimmed(statement);
    std::smatch match;
    if (!std::regex_search(text, match, call))
        return std::nullopt;
    std::size_t close = 0;
    const std::size_t open = match.position(0) + match.length(0) - 1;
    auto arguments = argumentsAt(text, open, close);
    if (close == std::string::npos || !trimmed(text.substr(close + 1)).empty())
        return std::nullopt;
    if (arguments.size() == 1 && trimmed(arguments.front()).empty())
        arguments.clear();
    return FirstCall{.stored = match[1], .qualifier = match[2], .callee = match[3], .arguments = std::move(arguments)};
}

/// Whether what the guard gives is given or stored without work: returned, or kept in a member or in a new name of a
/// type that copies without work.
bool storedWithoutWork(std::string_view stored, const Declared& declared)
{
    static const std::regex member(R"(\s*\w+(\s*(\.|->)\s*\w+)*\s*=\s*)");
    static const std::regex kept(R"(\s*(const\s+)?([\w:\s*]+?)\s+\w+\s*=\s*)");
    const std::string text(stored);
    std::smatch match;
    if (trimmed(text).empty() || trimmed(text) == "return" || std::regex_match(text, member))
        return true;
    return std::regex_match(text, match, kept) &&
           (trimmed(match[2].str()) == "auto" || copiedWithoutWork(match[2].str(), declared));
}

/// Whether the call names the entry in its namespace: qualified with it, or unqualified where a using-declaration or
/// a using-directive before it brings that namespace's name in.
bool namesEntry(const FirstCall& call, std::string_view before)
{
    const auto entry = kGuardEntries.find(call.callee);
    if (entry == kGuardEntries.end())
        return false;
    const std::string& space = entry->second;
    std::string qualifier = call.qualifier;
    if (qualifier.starts_with("::"))
        qualifier.erase(0, 2);
    if (!qualifier.empty())
        return qualifier == space + "::";
    const std::regex brought("\\busing\\s+(namespace\\s+(::)?" + space + "\\s*;|(::)?" + space + "\\s*::\\s*" +
                             call.callee + "\\s*;)");
    const std::string text(before);
    return std::regex_search(text, brought);
}

/// The first statement after the guard's that does more than give or store what the guard gave, with names,
/// literals, addresses, comparisons and choices: no call, no made value, no throw, no branch. Empty when there is none.
std::string workAfterTheGuard(std::string_view rest)
{
    static const std::regex gives(R"(\s*(return\b)?[\w\s.:&|?!=<>*+-]*)");
    static const std::regex forbidden(
        R"(\b(return|throw|new|delete|if|else|while|for|do|switch|goto|try|catch|operator|co_await|co_yield|co_return|asm)\b)");
    for (std::size_t at = 0; at < rest.size();) {
        const std::size_t end = statementEnd(rest.substr(at));
        const std::string statement = trimmed(rest.substr(at, end));
        at += end + 1;
        if (statement.empty())
            continue;
        const std::string afterReturn = statement.starts_with("return") ? statement.substr(6) : statement;
        if (end == rest.size() || !std::regex_match(statement, gives) || std::regex_search(afterReturn, forbidden))
            return statement;
    }
    return {};
}

/// What keeps an export from being guarded; empty when its work runs through the guard. Its whole body is the guard's
/// statement, which gives or stores what the guard gives, and at most statements that give or store that without
/// work; or it gives a constant.
std::string faultOf(const Export& one, const std::set<std::string>& fileExports, std::string_view before,
                    const Declared& declared)
{
    static const std::regex constant(R"(^return\s+(&\w+|-?\d+|("([^"\\]|\\.)*"\s*)+(_\w+)?)\s*;$)");
    if (std::regex_match(one.body, constant))
        return {};
    const std::size_t end = statementEnd(one.body);
    const std::string statement = trimmed(std::string_view(one.body).substr(0, end));
    const auto call = firstCallOf(statement);
    if (!call)
        return "does not begin with the guard: " + statement;
    const bool entry = namesEntry(*call, before);
    const bool handsOver = !entry && call->qualifier.empty() && fileExports.contains(call->callee);
    if (!entry && !handsOver)
        return "calls " + call->qualifier + call->callee + ", which is not the guard";
    if (!storedWithoutWork(call->stored, declared))
        return "keeps the guard's result with work: " + trimmed(call->stored);
    // The guard's own arguments are evaluated before it is entered: values only, and the work as a lambda.
    const auto parameters = parametersOf(one.signature);
    for (std::size_t index = 0; index < call->arguments.size(); ++index) {
        const std::string& argument = call->arguments[index];
        const bool work = entry && index + 1 == call->arguments.size();
        if (work ? !(isPlainLambda(argument, parameters, declared) || isPlain(argument, declared))
                 : !isPlain(argument, declared))
            return "works in the guard's argument " + trimmed(argument);
    }
    if (entry && call->arguments.empty())
        return "gives the guard no work";
    if (end < one.body.size())
        if (const std::string after = workAfterTheGuard(std::string_view(one.body).substr(end + 1)); !after.empty())
            return "works on after its guard: " + after;
    return {};
}

/// Every export that the sources make, with what keeps it from being guarded (empty when it is).
struct FoundExport {
    std::string path;
    std::string name;
    bool defined = false;
    std::string fault;
};

std::vector<FoundExport> exportsIn(const Tree& tree, const std::function<bool(const std::string&)>& reads)
{
    // A function made visible in any other way would escape the check.
    static const std::regex otherwise(R"(extern\s*"C"|JNIEXPORT|visibility\s*\()");
    static const std::regex pragma(R"(#\s*pragma\s+GCC\s+visibility)");
    const Declared declared = declaredIn(tree);
    const Index index = indexOf(tree);
    std::vector<FoundExport> found;
    for (const auto& [path, source] : tree.sources) {
        if (!reads(path))
            continue;
        std::set<std::string> expanding;
        const std::string text = expanded(withoutDirectives(source), macrosSeenBy(index, path), expanding);
        const Declared seen = declared.seenFrom(reachedFrom(index, path));
        // The directives are gone from the expanded text, so the pragma is looked for in the source.
        if (std::smatch other; std::regex_search(text, other, otherwise) || std::regex_search(source, other, pragma))
            found.push_back({.path = path, .fault = "exports with " + other.str() + " rather than EXPORTED"});
        const auto exports = exportsOf(text);
        std::set<std::string> names;
        for (const Export& one : exports)
            names.insert(one.name);
        for (const Export& one : exports)
            found.push_back({.path = path,
                             .name = one.name,
                             .defined = one.defined,
                             .fault = one.defined ? faultOf(one, names, std::string_view(text).substr(0, one.at), seen)
                                                  : std::string()});
    }
    return found;
}

bool exporting(const std::string& path)
{
    return withinAny(path, kExportingFolders);
}

/// Each place where a source other than the guard's own names one of its entries as anything but the entry itself:
/// a declaration of a namesake, a variable, a macro's argument, a call through a qualifier that only ends like the
/// entry's namespace, or an unqualified call where nothing brings that namespace in; and each namespace named like
/// the entry's that is opened inside another or made an alias, through which a qualified call would reach something
/// else. Read as written and with the tree's macros expanded, so that a macro neither hides a namesake nor makes one.
std::vector<std::string> namesakesIn(const std::string& path, std::string_view text)
{
    std::vector<std::string> namesakes;
    for (const auto& [entry, space] : kGuardEntries)
        for (const std::size_t at : placesOf(text, entry)) {
            // The qualifier runs back from the name through `word::` steps; what stands before it tells a call from
            // a declaration.
            std::string own;
            std::size_t from = at;
            for (;;) {
                std::size_t colon = from;
                while (colon > 0 && std::isspace(static_cast<unsigned char>(text[colon - 1])))
                    --colon;
                if (colon < 2 || text.substr(colon - 2, 2) != "::")
                    break;
                std::size_t word = colon - 2;
                while (word > 0 && std::isspace(static_cast<unsigned char>(text[word - 1])))
                    --word;
                std::size_t begin = word;
                while (begin > 0 && isIdentifierChar(text[begin - 1]))
                    --begin;
                own = std::string(text.substr(begin, word - begin)) + "::" + own;
                from = begin;
                if (begin == word)
                    break;
            }
            while (from > 0 && std::isspace(static_cast<unsigned char>(text[from - 1])))
                --from;
            std::size_t begin = from;
            while (begin > 0 && isIdentifierChar(text[begin - 1]))
                --begin;
            std::string before = begin < from ? std::string(text.substr(begin, from - begin))
                                              : (from > 0 ? std::string(1, text[from - 1]) : std::string(";"));
            if ((before == "&" || before == "|") && from > 1 && text[from - 2] == before[0])
                before += before;
            std::size_t next = at + entry.size();
            while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])))
                ++next;
            const char after = next < text.size() ? text[next] : ';';
            const bool called = after == '(' || after == '<';
            const std::string name = own + entry;
            const bool qualified = !own.empty();
            if (qualified) {
                const std::string bare = own.starts_with("::") ? own.substr(2) : own;
                if (bare != space + "::")
                    namesakes.push_back(path + ": names " + name + ", which is not the guard");
                else if (!called && !(before == "using" && after == ';'))
                    namesakes.push_back(path + ": takes " + name + " other than by calling it");
                continue;
            }
            static const std::set<std::string, std::less<>> expressionStarts{"return", "(", ",", "=", "{",  "}",
                                                                             ";",      "?", ":", "!", "&&", "||"};
            const bool brought = std::regex_search(std::string(text.substr(0, at)),
                                                   std::regex("\\busing\\s+(namespace\\s+(::)?" + space +
                                                              "\\s*;|(::)?" + space + "\\s*::\\s*" + entry + "\\s*;)"));
            if (!called || !expressionStarts.contains(before) || !brought)
                namesakes.push_back(path + ": declares " + name + ", a namesake of the guard's entry");
        }
    // Namespaces named like the entries' own, opened below another or made an alias.
    int depth = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t end = pastLiteral(text, at); end != at) {
            at = end;
            continue;
        }
        if (text[at] == '{' || text[at] == '}') {
            depth += text[at] == '{' ? 1 : -1;
            ++at;
            continue;
        }
        if (!wordAt(text, at, "namespace")) {
            ++at;
            continue;
        }
        std::size_t back = at;
        while (back > 0 && std::isspace(static_cast<unsigned char>(text[back - 1])))
            --back;
        const bool directive = back >= 5 && text.substr(back - 5, 5) == "using";
        std::size_t end = at + 9;
        while (end < text.size() &&
               (isIdentifierChar(text[end]) || text[end] == ':' || std::isspace(static_cast<unsigned char>(text[end]))))
            ++end;
        std::string chain;
        for (const char c : text.substr(at + 9, end - at - 9))
            if (!std::isspace(static_cast<unsigned char>(c)))
                chain += c;
        const std::string lastName = chain.substr(chain.rfind(':') == std::string::npos ? 0 : chain.rfind(':') + 1);
        const bool alias = end < text.size() && text[end] == '=';
        at = end;
        if (directive)
            continue;
        for (const auto& [entry, space] : kGuardEntries)
            if (lastName == space && (alias || depth > 0 || chain.find("::") != std::string::npos)) {
                namesakes.push_back(path + ": opens a namespace " + chain + " where " + space + "::" + entry +
                                    " may be something else");
                break;
            }
    }
    return namesakes;
}

std::vector<std::string> namesakesOfTheEntries(const Tree& tree)
{
    const Index index = indexOf(tree);
    std::set<std::string> namesakes;
    for (const auto& [path, text] : tree.sources) {
        if (kGuardOwners.contains(path))
            continue;
        for (std::string& one : namesakesIn(path, text))
            namesakes.insert(std::move(one));
        bool mentions = false;
        for (const auto& [entry, space] : kGuardEntries)
            mentions = mentions || text.find(entry.substr(0, 5)) != std::string::npos;
        if (!mentions && text.find("##") == std::string::npos && !exporting(path))
            continue;
        std::set<std::string> expanding;
        const std::string expandedText = expanded(withoutDirectives(text), macrosSeenBy(index, path), expanding);
        for (std::string& one : namesakesIn(path, expandedText))
            namesakes.insert(std::move(one));
    }
    return {namesakes.begin(), namesakes.end()};
}

/// What a library's dynamic symbol table defines: under plain C names, and under C++ names with a strong binding.
/// The weak C++ ones are instantiations of templates from headers, which every user of the header makes alike.
struct DynamicSymbols {
    std::vector<std::string> plain;
    std::vector<std::string> strongCxx;
};

std::string demangled(const std::string& name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? readable.get() : name;
}

DynamicSymbols dynamicSymbolsOf(const fs::path& library)
{
    // What the linker and the C start of a program define in every library or program.
    static const std::set<std::string, std::less<>> linkers{"_init",        "_fini",          "_edata", "_end",
                                                            "__bss_start",  "_IO_stdin_used", "_start", "main",
                                                            "__data_start", "data_start"};
    const std::string command = "nm -D --defined-only '" + library.string() + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    DynamicSymbols symbols;
    if (!pipe)
        return symbols;
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, got);
    std::stringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // "address type name", the address empty for an absolute symbol.
        std::stringstream fields(line);
        std::vector<std::string> parts;
        for (std::string part; fields >> part;)
            parts.push_back(part);
        if (parts.size() < 2)
            continue;
        const std::string& type = parts[parts.size() - 2];
        std::string name = parts.back().substr(0, parts.back().find('@'));
        // The sanitizers give every instrumented global a marker of their own.
        if (name.empty() || linkers.contains(name) || name.starts_with("__odr_asan"))
            continue;
        // A C name may begin like a C++ one (_ZBR_INFO); a C++ name goes on as the mangling has it, though the
        // demangler may not read every one of a template's.
        const bool isCxx = name.starts_with("_Z") &&
                           (demangled(name) != name ||
                            (name.size() > 2 && std::string_view("NSTZGL").find(name[2]) != std::string_view::npos));
        if (!isCxx)
            symbols.plain.push_back(name);
        else if (type.size() == 1 && std::isupper(static_cast<unsigned char>(type[0])) && type != "W" && type != "V")
            symbols.strongCxx.push_back(name);
    }
    return symbols;
}

}  // namespace

Tree readTree(const fs::path& root)
{
    Tree tree{.root = root};
    std::vector<std::string> folders = kAlsoRead;
    for (const auto& [folder, floor] : kFloors)
        folders.push_back(folder);
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            const auto extension = entry.path().extension();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp") &&
                relative.find("/tests/") == std::string::npos)
                tree.sources[relative] = compilerText(contentOf(entry.path()));
        }
    }
    return tree;
}

std::vector<Library> librariesListed(const fs::path& list)
{
    std::vector<Library> libraries;
    std::stringstream lines(contentOf(list));
    for (std::string line; std::getline(lines, line);) {
        std::stringstream fields(line);
        std::string file;
        std::string kind;
        std::string sourceList;
        if (!std::getline(fields, file, '\t') || !std::getline(fields, kind, '\t'))
            continue;
        std::getline(fields, sourceList);
        Library library{.file = file, .hidden = kind == "hidden"};
        std::stringstream sources(sourceList);
        for (std::string source; std::getline(sources, source, ';');)
            if (!source.empty())
                library.sources.push_back(source);
        libraries.push_back(std::move(library));
    }
    return libraries;
}

std::vector<std::string> upwardIncludes(const Tree& tree)
{
    std::vector<std::string> upwards;
    forEachInclude(tree, [&](const std::string& from, const std::string& to) {
        if (floorOf(to) > floorOf(from))
            upwards.push_back(from + " -> " + to);
    });
    return upwards;
}

std::vector<std::string> transportCrossings(const Tree& tree)
{
    std::vector<std::string> crossing;
    forEachInclude(tree, [&](const std::string& from, const std::string& to) {
        for (const auto& one : kTransports)
            for (const auto& other : kTransports)
                if (&one != &other && withinAny(from, one) && withinAny(to, other))
                    crossing.push_back(from + " -> " + to);
    });
    return crossing;
}

std::vector<std::string> includesBetweenRooms(const Tree& tree)
{
    std::vector<std::string> crossing;
    forEachInclude(tree, [&](const std::string& from, const std::string& to) {
        const std::string room = roomOf(from);
        const std::string other = roomOf(to);
        if (!room.empty() && !other.empty() && room != other && !mayEnter(room, other))
            crossing.push_back(from + " -> " + to);
    });
    return crossing;
}

std::vector<std::string> unguardedExports(const Tree& tree)
{
    std::vector<std::string> bypassing = namesakesOfTheEntries(tree);
    std::map<std::string, std::set<std::string>> declared;
    std::map<std::string, std::set<std::string>> defined;
    for (const FoundExport& one : exportsIn(tree, exporting)) {
        if (!one.fault.empty())
            bypassing.push_back(one.path + ": " + (one.name.empty() ? "" : one.name + " ") + one.fault);
        const std::string folder = one.path.substr(0, one.path.find('/'));
        if (!one.name.empty())
            (one.defined ? defined : declared)[folder].insert(one.name);
    }
    // What a header declares is checked where it is defined, which is found only when that says EXPORTED too.
    for (const auto& [folder, names] : declared)
        for (const std::string& name : names)
            if (!defined[folder].contains(name))
                bypassing.push_back(folder + ": " + name + " is defined without EXPORTED");
    return bypassing;
}

namespace {

/// A member of a class that another library exports keeps that library's visibility when a template of it is made
/// here, as an unoptimised build may leave it: that is no function of ours made visible.
bool isOfAnotherLibrary(const std::string& demangledName)
{
    static const std::regex others(R"(^(std::|__gnu_cxx::|fmt::|Q[A-Za-z]*::))");
    return std::regex_search(demangledName, others);
}

}  // namespace

std::vector<std::string> unguardedSymbols(const Tree& tree, const std::vector<Library>& libraries)
{
    std::set<std::string> read;
    for (const Library& library : libraries)
        read.insert(library.sources.begin(), library.sources.end());
    std::map<std::string, std::vector<FoundExport>> byPath;
    for (FoundExport& one : exportsIn(tree, [&](const std::string& path) { return read.contains(path); }))
        if (one.defined)
            byPath[one.path].push_back(std::move(one));

    std::vector<std::string> unguarded;
    for (const Library& library : libraries) {
        std::set<std::string> guarded;
        std::map<std::string, std::string> madeOutside;
        for (const std::string& source : library.sources)
            for (const FoundExport& one : byPath[source]) {
                if (!exporting(source))
                    madeOutside[one.name] = source;
                else if (one.fault.empty())
                    guarded.insert(one.name);
            }
        const std::string name = library.file.filename().string();
        if (!fs::is_regular_file(library.file)) {
            unguarded.push_back(name + " is not built");
            continue;
        }
        const DynamicSymbols symbols = dynamicSymbolsOf(library.file);
        // A library that hides its code shows a C++ function only when something made it visible past the guard.
        if (library.hidden)
            for (const std::string& symbol : symbols.strongCxx)
                if (const std::string shown = demangled(symbol); !isOfAnotherLibrary(shown))
                    unguarded.push_back(name + " exports " + shown + ", a C++ function made visible");
        for (const std::string& symbol : symbols.plain) {
            if (guarded.contains(symbol))
                continue;
            const auto outside = madeOutside.find(symbol);
            unguarded.push_back(name + " exports " + symbol +
                                (outside != madeOutside.end()
                                     ? ", made in " + outside->second + ", outside the plug-in folders"
                                     : ", which no guarded export of its sources makes"));
        }
    }
    return unguarded;
}

}  // namespace house
