#include "platform/os/path_resolver.h"

#include "platform/os/byte_order.h"
#include "platform/os/encoding.h"
#include "platform/os/file_name.h"

#include <algorithm>
#include <vector>

#include <sys/stat.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr char kEscape = '?';
constexpr std::size_t kEscapeLength = 3;

// Up to this many letters, trying every spelling costs less than reading a well-filled folder. That keeps the names
// of documents ("c00001.req", "_c00001.req") at a fixed cost, however many of them a folder holds.
constexpr std::size_t kMostLettersToTry = 6;

/// Nothing else may be escaped, or a plain name could smuggle in a slash or a dot.
bool mayBeEscaped(unsigned char byte)
{
    return byte >= 0x80 || byte == '\\' || byte == kEscape;
}

std::optional<char> escapedByte(std::string_view text)
{
    if (text.size() < kEscapeLength || text.front() != kEscape)
        return std::nullopt;
    const std::optional<unsigned> high = hexValue(text[1], HexCase::Upper);
    const std::optional<unsigned> low = hexValue(text[2], HexCase::Upper);
    if (!high || !low || !mayBeEscaped(static_cast<unsigned char>(*high << 4 | *low)))
        return std::nullopt;
    return static_cast<char>(*high << 4 | *low);
}

/// The bytes on disk for a stored path, with single forward slashes.
std::string realSpelling(std::string_view path)
{
    std::string real;
    while (!path.empty()) {
        const auto escaped = escapedByte(path);
        if (escaped)
            real += *escaped;
        else if (isSeparator(path.front()))
            real += real.ends_with('/') ? "" : "/";
        else if (static_cast<unsigned char>(path.front()) < 0x80)
            real += path.front();
        else
            real += toUtf8(path.substr(0, 1));
        path.remove_prefix(escaped ? kEscapeLength : 1);
    }
    return real;
}

bool isPresent(const std::string& realPath)
{
    struct stat status {};
    return lstat(realPath.c_str(), &status) == 0;
}

std::optional<std::string> findByTrying(const std::string& folder, std::string_view name,
                                        const std::vector<std::size_t>& letters)
{
    for (unsigned swapped = 1; swapped < 1U << letters.size(); ++swapped) {
        std::string spelling(name);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            if (swapped >> i & 1)
                spelling[letters[i]] = otherCase(name[letters[i]]);
        }
        if (std::string real = realSpelling(spelling); isPresent(folder + real))
            return real;
    }
    return std::nullopt;
}

std::optional<std::string> findByListing(const std::string& folder, std::string_view name)
{
    const std::string wanted = foldedName(name);
    std::optional<std::string> found;
    std::error_code error;
    for (fs::directory_iterator entry(folder + ".", error), end; entry != end; entry.increment(error)) {
        const fs::path candidate = entry->path().filename();
        // Of several spellings the same one must win every time, whatever the order of the listing.
        if (foldedName(storedPath(candidate)) == wanted && (!found || candidate.native() < *found))
            found = candidate.native();
    }
    return found;
}

/// The real name of an entry of a real folder, which is empty or ends with a slash.
std::optional<std::string> findEntry(const std::string& folder, std::string_view name)
{
    if (std::string exact = realSpelling(name); isPresent(folder + exact))
        return exact;

    std::vector<std::size_t> letters;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (otherCase(name[i]) != name[i])
            letters.push_back(i);
    }
    return letters.size() <= kMostLettersToTry ? findByTrying(folder, name, letters) : findByListing(folder, name);
}

}  // namespace

fs::path resolvePath(std::string_view path)
{
    if (std::string exact = realSpelling(path); isPresent(exact))
        return exact;

    std::string real;
    while (!path.empty()) {
        if (isSeparator(path.front())) {
            real += '/';
            path.remove_prefix(std::min(path.find_first_not_of(kSeparators), path.size()));
            continue;
        }
        const std::string_view name = path.substr(0, path.find_first_of(kSeparators));
        const auto entry = findEntry(real, name);
        if (!entry)
            return real + realSpelling(path);
        real += *entry;
        path.remove_prefix(name.size());
    }
    return real;
}

std::string storedPath(const fs::path& path)
{
    std::string stored;
    for (std::string_view rest = path.native(); !rest.empty();) {
        const std::string_view from = rest;
        const auto character = fromUnicode(takeUtf8(rest), CodePage::Dos866);
        if (character && *character != '\\' && *character != kEscape) {
            stored += *character;
            continue;
        }
        for (const unsigned char byte : from.substr(0, from.size() - rest.size()))
            stored += {kEscape, hexDigit(byte >> 4, HexCase::Upper), hexDigit(byte, HexCase::Upper)};
    }
    return stored;
}

}  // namespace platform
