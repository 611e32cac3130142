/*
 * Writes the text as RTF into a new file in the user's runtime folder and asks the desktop to open
 * it. The document is built whole in memory, one UTF-16 unit at a time, and comes out as plain
 * ASCII.
 */
#include "platform/printing/word_processor.h"

#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/paths.h"

#include <QStandardPaths>
#include <QUuid>

namespace printing {
namespace {

// A4 in twentieths of a point.
constexpr int kShortSide = 11906;
constexpr int kLongSide = 16838;

std::string rtfOf(char16_t character)
{
    switch (character) {
    case '\n':
        return "\\par\n";
    case '\f':
        return "\\page\n";
    case '\t':
        return "\\tab ";
    case '\\':
    case '{':
    case '}':
        return {'\\', static_cast<char>(character)};
    default:
        if (character > '~')
            return formatText("\\u%d?", static_cast<std::int16_t>(character));
        // Other control characters are dropped, so a "\r\n" makes one paragraph.
        return character < ' ' ? std::string() : std::string(1, static_cast<char>(character));
    }
}

std::string rtfOf(const QString& text, Orientation orientation)
{
    std::string rtf = R"({\rtf1\ansi\uc1\deff0{\fonttbl{\f0\fmodern Courier New;}})";
    rtf += orientation == Orientation::Landscape ? formatText(R"(\paperw%d\paperh%d\landscape)", kLongSide, kShortSide)
                                                 : formatText(R"(\paperw%d\paperh%d)", kShortSide, kLongSide);
    rtf += R"(\margl1134\margr567\margt850\margb850\f0\fs18 )";
    for (const QChar character : text)
        rtf += rtfOf(character.unicode());
    return rtf + "}\n";
}

}  // namespace

WordProcessorExport openInWordProcessor(const QString& text, Orientation orientation)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString file = folder + "/document-" + QUuid::createUuid().toString(QUuid::Id128).left(8) + ".rtf";
    // Without a runtime folder the path would begin at the root.
    if (folder.isEmpty() ||
        !platform::writeNewFile(ui::storedPath(file), rtfOf(text, orientation), platform::Privacy::OwnerOnly))
        return {HandOver::CannotWrite, {}};
    return {ui::openWithDesktop(file) ? HandOver::Done : HandOver::NoProgram, file};
}

}  // namespace printing
