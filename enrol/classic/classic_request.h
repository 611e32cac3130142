#pragma once

// The request to connect the organisations of the data module: the check, the older registration-request XML and the
// letter that carries it with the certificate requests to the bank's administrator.

#include "enrol/classic/data_module.h"

#include <optional>
#include <string>

namespace enrolclassic {

/// Every organisation has signatures, and each has its key and its certificate request. Shows the first failure.
[[nodiscard]] bool checkClassicRequest(const Tdm& dm);

/// The message in cp1251 with CR LF lines, every value escaped. A key without a request has none to send and is left
/// out.
[[nodiscard]] std::string classicRequestXml(const Tdm& dm);

/// The letter's bytes; nothing, after the message, when a request file cannot be read.
[[nodiscard]] std::optional<std::string> classicLetter(const Tdm& dm);

/// Checks, writes the letter into the send folder and queues it. False after a message, or silently when the send
/// folder has no free name; a letter that the queue refused stays in the folder.
[[nodiscard]] bool sendClassicRequest(const Tdm& dm);

}  // namespace enrolclassic
