#pragma once

#include <string_view>

namespace tunedesk {

/// The interface, the client's login and folders, the optional components and the reminders.
void editGeneralSettings(std::string_view title);

}  // namespace tunedesk
