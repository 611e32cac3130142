/*
 * Converts a stored folder to the text shown for editing, and back.
 */
#include "crypto/providers/shared/dialogs/shown_folder.h"

#include "platform/ui/paths.h"
#include "platform/ui/text.h"

namespace providers {

QString shownFolder(std::string_view storedFolder)
{
    const std::size_t colon = storedFolder.find(':');
    // The colon must precede any separator: "a:\KEYS" is a device, "/data/x:y" is not. A bare "a:"
    // counts too, as npos exceeds every position.
    const bool device = colon != std::string_view::npos && colon < storedFolder.find_first_of("\\/");
    return device ? ui::toQString(storedFolder) : ui::realPath(storedFolder);
}

std::string typedFolder(const QString& typed, const std::string& proposal)
{
    return typed == shownFolder(proposal) ? proposal : ui::storedPath(typed);
}

}  // namespace providers
