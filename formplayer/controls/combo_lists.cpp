/*
 * Builds the entries of a combo box from the lines of a text file or from the records of a
 * settings section. The two differ on failure: an unreadable file gives nullopt, while too few
 * parameters or a missing section give an empty list.
 */
#include "formplayer/controls/combo_lists.h"

#include "account/user.h"
#include "kernel/data/taskfile/simple_section.h"
#include "kernel/data/text/text.h"
#include "platform/os/file_system.h"
#include "view/files.h"

#include <sstream>

namespace formdesk {
namespace {

enum Parameter : std::size_t { kSource, kNameField, kValueField, kDocumentField, kFilterField };

}  // namespace

std::optional<ComboLines> fileList(std::string_view path)
{
    const std::optional<std::string> text = platform::readFile(account::remakePath(path));
    if (!text)
        return std::nullopt;
    ComboLines lines;
    std::istringstream stream(*text);
    // getline drops only the '\n', so the '\r' of a CRLF file can still be there for delLineEnd. A
    // final line end adds no empty entry.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(WinText::fromBytes(core::delLineEnd(line)));
    return lines;
}

ComboLines settingsList(const std::vector<std::string>& params, const core::SimpleRecord* document)
{
    if (params.size() <= kValueField)
        return {};
    const wxf::SettingsSource source = wxf::getINI(params[kSource]);
    if (!source.section)
        return {};

    // An empty field name borrows the other one: with no name field and a value of 5, the line is
    // 5=5.
    const std::string& nameField = params[params[kNameField].empty() ? kValueField : kNameField];
    const std::string& valueField = params[params[kValueField].empty() ? kNameField : kValueField];
    // Filtering needs all five parameters; with four, or without a document, every record is
    // listed.
    const bool filtered = params.size() > kFilterField && document;
    ComboLines lines;
    for (const core::SimpleRecord& record : std::as_const(*source.section)) {
        if (!filtered || record.asLong(params[kFilterField]) == document->asLong(params[kDocumentField]))
            lines.push_back(
                DOS2WIN(std::string(record.asString(nameField)) + '=' + std::string(record.asString(valueField))));
    }
    return lines;
}

}  // namespace formdesk
