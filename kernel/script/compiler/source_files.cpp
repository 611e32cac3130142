/*
 * Reads source files as cp866 and resolves the names written in directives. A path file gives
 * SearchPaths its folders by kind; getLexPath() takes a directive's text apart and leaves a name
 * in angle brackets to findAccessFile(), which tries those folders in their listed order.
 * parseEventMap() builds the table from event to source file. takePiece() drives both parsers: it
 * shortens the view it is given, and their loops end when nothing is left.
 */
#include "kernel/script/compiler/source_files.h"

#include "kernel/data/text/text.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"

#include <algorithm>

namespace core {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// Takes the text up to the first separator, and that too.
std::string_view takePiece(std::string_view& rest, std::string_view separators)
{
    // At the last piece find_first_of() gives npos; substr() then takes the whole rest, and min()
    // keeps remove_prefix() within it. Two separators in a row give an empty piece.
    const std::string_view piece = rest.substr(0, rest.find_first_of(separators));
    rest.remove_prefix(std::min(rest.size(), piece.size() + 1));
    return piece;
}

std::string_view after(std::string_view text, std::string_view skipped)
{
    return text.substr(std::min(text.size(), text.find_first_not_of(skipped)));
}

std::optional<SearchPaths::Kind> kindOf(std::string_view key)
{
    if (key == "inc")
        return SearchPaths::Kind::Includes;
    if (key == "src")
        return SearchPaths::Kind::Sources;
    if (key == "dll")
        return SearchPaths::Kind::Libraries;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> readSource(std::string_view path, SourceEncoding encoding)
{
    auto text = platform::readFile(path);
    if (!text || encoding == SourceEncoding::Dos)
        return text;
    if (text->starts_with(kByteOrderMark))
        text->erase(0, kByteOrderMark.size());
    return platform::dosFromUtf8(*text);
}

SearchPaths::SearchPaths(std::string_view pathFileText)
{
    while (!pathFileText.empty()) {
        std::string_view line = takePiece(pathFileText, "\r\n");
        const auto kind = kindOf(takePiece(line, " "));
        // Of "inc = one;two" the key has been taken up to its blank, so "= one;two" is left and
        // yields one and two. A line with an unknown key is ignored.
        for (line = after(line, "= "); kind && !line.empty();)
            folders_.emplace(*kind, takePiece(line, ";"));
    }
}

std::string SearchPaths::findAccessFile(std::string_view name, Kind kind) const
{
    // A multimap keeps equal keys in the order they were added, so earlier folders win.
    for (auto [folder, end] = folders_.equal_range(kind); folder != end; ++folder) {
        std::string path = folder->second;
        if (!path.empty() && !path.ends_with('\\'))
            path += '\\';
        if (path += name; platform::isFile(path))
            return path;
    }
    return std::string(name);
}

std::optional<std::string> SearchPaths::getLexPath(std::string_view directiveText, Kind kind) const
{
    const bool searched = directiveText.starts_with('<');
    if (!searched && !directiveText.starts_with('"'))
        return std::nullopt;
    // Either mark ends the name, and it must match the opening one, so "a> is refused. What
    // follows the closing mark is ignored.
    const std::size_t end = directiveText.find_first_of("\">", 1);
    if (end == std::string_view::npos || directiveText[end] != (searched ? '>' : '"'))
        return std::nullopt;
    const std::string_view name = directiveText.substr(1, end - 1);
    return searched ? findAccessFile(name, kind) : std::string(name);
}

std::optional<EventMap> parseEventMap(std::string_view text)
{
    EventMap events;
    std::optional<std::string> file;
    while (!text.empty()) {
        const std::string_view line = takePiece(text, "\r\n");
        std::string_view words = after(line, " ");
        if (line.starts_with(';') || words.empty())
            continue;
        if (line.find(':') != std::string_view::npos)
            file = strLower(words.substr(0, words.find_first_of(": ")));
        if (!file)
            return std::nullopt;
        // An event listed twice keeps its first file.
        events.emplace(takePiece(words, " "), *file);
    }
    return events;
}

}  // namespace core
