#pragma once

// The file exchange that the bank's host leads once the call is logged in; see docs/formats/line-protocol.md.

#include "comm/modem/line_driver.h"

namespace dialink {

/// Failed: the exchange broke off after Canit, for the host's cancel or its silence; the window says why.
enum class ExchangeResult { Ended = 0, CarrierLost = 1, Failed = 2, NoTimer = -2, BadParameters = -3, Stopped = -4 };

/// Closes the line whatever happens.
[[nodiscard]] ExchangeResult lineExchange(LineDriver& driver, const LineSettings& settings);

}  // namespace dialink
