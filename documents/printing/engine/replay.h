#pragma once

#include "documents/printing/engine/job_options.h"
#include "documents/printing/engine/pages.h"

namespace printing {
class Surface;
}

namespace docdesk {

/// Draws a recorded page, which shows `number` of `total`. Margins grow to clear the surface's unprintable edges.
/// False when something fell off the sheet.
bool PrintPage(const TMWPageList& page, int number, int total, printing::Surface& surface);

/// Asks for the printer and the pages, unless the options say not to, and prints them. Failures reach the user.
void PrintFromPreview(const TMWPages& pages, const JobOptions& options);

}  // namespace docdesk
