#pragma once

#include <string_view>

namespace tunedesk {

/// The correspondents of letters. Anyone may look; each change needs the right to change settings.
void editAddressBook(std::string_view title);

}  // namespace tunedesk
