#include "documents/printing/preview/text_export.h"

#include "platform/os/file_system.h"
#include "platform/printing/word_processor.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <algorithm>

namespace docdesk {
namespace {

char windowsExportOf(char character)
{
    constexpr unsigned kFirstFrame = 0xB0;
    constexpr std::string_view kFrames = "---\xA6+\xA6\xA6\xAC\xAC\xA6\xA6\xAC---\xAC"
                                         "L+T+-+\xA6\xA6L\xE3\xA6T\xA6=+\xA6"
                                         "\xA6TTLL-\xE3++----\xA6\xA6-";
    constexpr unsigned kFirstSign = 0xF0;
    constexpr std::string_view kSigns = "\xA8\xB8\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xBC\xBA\xBB\xB9\xBD\xBE\xBF";

    const unsigned code = static_cast<unsigned char>(character);
    if (code >= kFirstSign)
        return kSigns[code - kFirstSign];
    if (code >= kFirstFrame && code < kFirstFrame + kFrames.size())
        return kFrames[code - kFirstFrame];
    return platform::WINCODE(character);
}

std::optional<std::string> readForExport(std::string_view textFile, std::string_view lineEnd)
{
    if (const auto text = platform::readFile(textFile))
        return withoutPrinterCommands(*text, lineEnd);
    wxf::errMsg(wxf::ErrorText::ReadData);
    return std::nullopt;
}

}  // namespace

std::string withoutPrinterCommands(std::string_view text, std::string_view lineEnd)
{
    std::string result;
    bool inCommand = false;
    char previous = 0;
    for (const char character : text) {
        const bool completesLineEnd = std::exchange(previous, character) == '\r' && character == '\n';
        if (character == '`')
            inCommand = !inCommand;
        else if (inCommand || completesLineEnd)
            continue;
        else if (character == '\r' || character == '\n')
            result += lineEnd;
        else
            result += character;
    }
    return result;
}

WinText toWindowsExport(std::string_view text)
{
    std::string bytes(text);
    std::ranges::transform(bytes, bytes.begin(), windowsExportOf);
    return WinText::fromBytes(bytes);
}

bool saveTextFile(std::string_view textFile, std::string_view target, platform::CodePage codePage)
{
    const auto text = readForExport(textFile, "\r\n");
    if (!text)
        return false;
    if (platform::writeFile(target, codePage == platform::CodePage::Dos866 ? *text : toWindowsExport(*text).bytes()))
        return true;
    wxf::errMsg(wxf::ErrorText::WriteDisk);
    return false;
}

bool exportToWordProcessor(std::string_view textFile, printing::Orientation orientation)
{
    const auto text = readForExport(textFile, "\n");
    if (!text)
        return false;
    const auto [outcome, file] = printing::openInWordProcessor(ui::fromCp866(*text), orientation);
    if (outcome == printing::HandOver::CannotWrite)
        wxf::errMsg(wxf::ErrorText::WriteDisk);
    else if (outcome == printing::HandOver::NoProgram)
        wxf::wxfShowMessage("Извините, но ни MS Word ни OpenOffice не найдены на вашем компьютере.\n"
                            "Документ записан в файл "_dos +
                            ui::toDos(file));
    return outcome == printing::HandOver::Done;
}

}  // namespace docdesk
