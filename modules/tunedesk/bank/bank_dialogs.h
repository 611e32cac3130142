#pragma once

#include <string_view>

namespace tunedesk {

/// The requisites of the user's own bank.
void editBank(std::string_view title);

/// Needs the right to change settings, but takes no lock.
void editManagingOrganisation(std::string_view title);

}  // namespace tunedesk
