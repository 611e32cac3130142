/*
 * Turns a comma-separated mask into rows that describe the matching files, and the rows into plain
 * text. listFiles splits the mask, lists the folder of each item, opens each file that passes
 * isListed and lets rowOf format its details, with the version taken from versionOf. No state is
 * kept between calls.
 */
#include "tools/buildlist/version_list.h"

#include "platform/os/encoding.h"
#include "platform/os/file.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "tools/buildlist/version_note.h"

#include <ctime>

namespace buildlist {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trimmed(std::string_view item)
{
    const std::size_t first = item.find_first_not_of(kBlanks);
    if (first == item.npos)
        return {};
    return item.substr(first, item.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> itemsOf(std::string_view mask)
{
    std::vector<std::string_view> items;
    // A mask without a further comma moves start to size + 1, which ends the loop. The items are
    // views into the mask, which has to outlive them.
    for (std::size_t start = 0; start <= mask.size();) {
        const std::size_t comma = std::min(mask.find(',', start), mask.size());
        if (const std::string_view item = trimmed(mask.substr(start, comma - start)); !item.empty())
            items.push_back(item);
        start = comma + 1;
    }
    return items;
}

bool isListed(const platform::FileInfo& file, bool withoutExtension)
{
    return !file.isFolder && !file.name.starts_with('.') &&
           (!withoutExtension || file.name.find('.') == std::string::npos);
}

FileRow rowOf(const std::string& shownName, const platform::FileInfo& file, const platform::File& opened)
{
    FileRow row{shownName, platform::dosFromUtf8(versionOf(opened)), formatText("%d", file.size), {}, {}};
    std::tm written{};
    // Date and time stay empty when the moment cannot be converted.
    if (gmtime_r(&file.modified, &written)) {
        row.date = formatText("%d.%d.%d", written.tm_mday, written.tm_mon + 1, written.tm_year + 1900);
        row.time = formatText("%d:%d:%d", written.tm_hour, written.tm_min, written.tm_sec);
    }
    return row;
}

}  // namespace

std::vector<FileRow> listFiles(std::string_view mask, std::string_view folder)
{
    std::vector<FileRow> rows;
    for (std::string_view item : itemsOf(mask)) {
        // "*." becomes "*", and isListed then drops names with a dot. An ending of ".." is left as
        // it is.
        const bool withoutExtension = item.ends_with('.') && !item.ends_with("..");
        if (withoutExtension)
            item.remove_suffix(1);
        // Without a separator npos + 1 wraps to 0, so the item's folder is empty and the whole
        // item is the pattern.
        const std::size_t split = item.find_last_of(platform::kSeparators) + 1;
        const std::string itemFolder(item.substr(0, split));
        for (const platform::FileInfo& file :
             platform::listFolder(std::string(folder) + itemFolder, item.substr(split))) {
            if (!isListed(file, withoutExtension))
                continue;
            const std::string path = std::string(folder) + itemFolder + file.name;
            if (const auto opened = platform::File::open(path); opened)
                rows.push_back(rowOf(itemFolder + file.name, file, *opened));
        }
    }
    return rows;
}

// An empty version leaves two spaces in a row.
std::string textOf(const std::vector<FileRow>& rows)
{
    std::string text;
    for (const FileRow& row : rows)
        text += formatText("%s %s %s %s %s\n", row.name, row.version, row.size, row.date, row.time);
    return text;
}

}  // namespace buildlist
