#pragma once

// The preview exports the text file behind a document, not its pages. Failures reach the user.

#include "platform/os/encoding.h"
#include "platform/printing/paper.h"

namespace docdesk {

/// The text without its printer commands, with `lineEnd` for every CR LF, LF or CR.
[[nodiscard]] std::string withoutPrinterCommands(std::string_view text, std::string_view lineEnd);

/// Unlike DOS2WIN, this draws frames with dashes, bars and the like.
[[nodiscard]] WinText toWindowsExport(std::string_view text);

bool saveTextFile(std::string_view textFile, std::string_view target, platform::CodePage codePage);

bool exportToWordProcessor(std::string_view textFile, printing::Orientation orientation);

}  // namespace docdesk
