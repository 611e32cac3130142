#pragma once

#include <string_view>

namespace tunedesk {

enum class Report { ErrorsOnly, Outcome };

/// Runs the update scripts behind a progress window. They wait for a person who may change the settings.
void update(std::string_view title, Report report);

}  // namespace tunedesk
