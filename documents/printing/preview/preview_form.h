#pragma once

#include "documents/printing/engine/job_options.h"
#include "documents/printing/engine/pages.h"

namespace docdesk {

/// Shows the pages in a modal window, from which the user prints them or exports their text.
/// The window opens where this person last left it.
void ShowPreview(const TMWPages& pages, const JobOptions& options);

}  // namespace docdesk
