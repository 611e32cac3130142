/*
 * Loads byte tables and applies them to text, and lists the tables that encode.ini offers. A
 * choice holds only a path; the table itself is loaded by XLAT::read().
 */
#include "modules/letterdesk/code_pages.h"

#include "account/user.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"

namespace letterdesk {

XLAT XLAT::read(std::string_view path)
{
    const std::string pairs = platform::readFile(path).value_or("");
    XLAT table;
    // A last byte without a partner is ignored: five bytes give two pairs.
    for (std::size_t at = 0; at + 1 < pairs.size(); at += 2) {
        table.from_ += pairs[at];
        table.to_ += pairs[at + 1];
    }
    return table;
}

std::string XLAT::translate(std::string text) const
{
    for (char& character : text) {
        // If a byte is listed twice, its first pair counts. Each character is replaced once, so
        // results are not translated again.
        if (const std::size_t place = from_.find(character); place != from_.npos)
            character = to_[place];
    }
    return text;
}

std::vector<CodePageChoice> codePageChoices()
{
    const std::string folder = account::remakePath("DATA\\XLT\\");
    std::vector<CodePageChoice> choices;
    if (core::SimpleTask list; list.readFile(folder + "encode.ini")) {
        for (const core::SimpleRecord& table : list.section("XLT"))
            choices.push_back({table.asString("Name"), folder + table.asString("File")});
    }
    return choices;
}

}  // namespace letterdesk
