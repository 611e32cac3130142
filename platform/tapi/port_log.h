#pragma once

// The port settings of the last connection, for whoever has to find out why a line will not talk.

#include "platform/serial/serial_port.h"

#include <string>
#include <string_view>

namespace tapi {

inline constexpr std::string_view kPortLogName = "escl.log";

/// The settings as the log shows them: one "label = value" line per field of the port state.
[[nodiscard]] std::string portLogText(const serial::LineFormat& format);

/// Writes the log anew. False when it could not be written; the connection does not depend on it.
bool writePortLog(std::string_view path, const serial::LineFormat& format);

/// Adds the number of a failed attempt to apply the settings.
bool appendPortError(std::string_view path, int error);

}  // namespace tapi
