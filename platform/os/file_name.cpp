#include "platform/os/file_name.h"

#include "platform/os/encoding.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_dos;
constexpr std::string_view kSmalls = "abcdefghijklmnopqrstuvwxyzабвгдеёжзийклмнопрстуфхцчшщъыьэюя"_dos;

using ByteMap = std::array<char, 256>;

constexpr ByteMap caseMap(bool raiseSmalls)
{
    ByteMap map{};
    for (std::size_t code = 0; code < map.size(); ++code)
        map[code] = static_cast<char>(code);
    for (std::size_t i = 0; i < kCapitals.size(); ++i) {
        map[static_cast<unsigned char>(kCapitals[i])] = kSmalls[i];
        if (raiseSmalls)
            map[static_cast<unsigned char>(kSmalls[i])] = kCapitals[i];
    }
    return map;
}

constexpr ByteMap kFolded = caseMap(false);
constexpr ByteMap kSwapped = caseMap(true);

bool fitsWildcards(std::string_view name, std::string_view mask)
{
    std::size_t inMask = 0;
    std::size_t star = std::string_view::npos;
    std::size_t starEnd = 0;
    for (std::size_t inName = 0; inName < name.size();) {
        if (inMask < mask.size() && mask[inMask] == '*') {
            star = inMask++;
            starEnd = inName;
        } else if (inMask < mask.size() && (mask[inMask] == '?' || mask[inMask] == name[inName])) {
            ++inMask;
            ++inName;
        } else if (star != std::string_view::npos) {
            inMask = star + 1;
            inName = ++starEnd;
        } else {
            return false;
        }
    }
    return mask.find_first_not_of('*', inMask) == std::string_view::npos;
}

}  // namespace

bool isPlainFileName(std::string_view name)
{
    const auto isForbidden = [](char character) {
        return isSeparator(character) || character == ':' || static_cast<unsigned char>(character) < ' ';
    };
    return !name.empty() && name != "." && name != ".." && std::ranges::none_of(name, isForbidden);
}

std::optional<std::string> joinPlainName(std::string_view folder, std::string_view name)
{
    if (!isPlainFileName(name))
        return std::nullopt;
    std::string path(folder);
    if (!path.empty() && !isSeparator(path.back()))
        path += '\\';
    return path.append(name);
}

char otherCase(char character)
{
    return kSwapped[static_cast<unsigned char>(character)];
}

std::string foldedName(std::string_view name)
{
    std::string folded(name);
    for (char& character : folded)
        character = kFolded[static_cast<unsigned char>(character)];
    return folded;
}

bool matchesMask(std::string_view name, std::string_view mask)
{
    const std::string folded = foldedName(name);
    return fitsWildcards(folded, foldedName(mask)) ||
           (mask.ends_with(".*") && fitsWildcards(folded + '.', foldedName(mask)));
}

}  // namespace platform
