#pragma once

#include <string_view>

namespace tunedesk {

/// The channels of each transport module, and which module is the default.
void editChannels(std::string_view title);

}  // namespace tunedesk
