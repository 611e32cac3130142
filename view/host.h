#pragma once

// What the hosting program tells the engine about itself.

#include <string>
#include <string_view>

namespace wxf {

/// The library name under which getFunction finds the main program's services.
void setMainModule(std::string_view name);
[[nodiscard]] const std::string& getMainModule();

/// Fixes the date that "@date" gives. With an empty text it is today's again.
void setSysDate(std::string_view date);
[[nodiscard]] std::string getSysDate();

}  // namespace wxf
