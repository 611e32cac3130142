#pragma once

#include "platform/printing/paper.h"

#include <QString>

namespace printing {

enum class HandOver { Done, CannotWrite, NoProgram };

struct WordProcessorExport {
    HandOver outcome;
    QString file;  ///< Also when no program could open it, so that the user can.
};

/// Makes an RTF document of the text, in Courier New 9 with a paragraph for each '\n', and opens it in the desktop's
/// word processor. The file is the user's alone, and stays in their runtime folder until they log out.
[[nodiscard]] WordProcessorExport openInWordProcessor(const QString& text, Orientation orientation);

}  // namespace printing
