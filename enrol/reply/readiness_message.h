#pragma once

// The client's word to the bank that it has installed the certificates of the new cipher system and is ready to be
// switched over: a small XML file, queued to the bank (docs/formats/registration-answers.md).

#include <ctime>
#include <string>

namespace enrolreply {

/// The file's text at that moment, cp1251 with CR LF.
[[nodiscard]] std::string readinessText(std::time_t now);

/// Writes the message into the send folder and queues it. True when it was queued.
bool sendReadinessMessage();

}  // namespace enrolreply
