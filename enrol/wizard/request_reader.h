#pragma once

// A registration request read back into the data module: the organisation of the request, its account, the
// signatures with their certificate requests, and the role of each signature.

#include "platform/os/encoding.h"

#include <functional>
#include <string_view>

namespace enrolwizard {

class Tdm;

/// Puts the letter's entry of that name into a file of its own and gives the file's path. The name is the one the
/// message carries, which names an entry and never a path.
using EntryExtractor = std::function<WinText(std::string_view entryName)>;

/// Reads the message (cp1251, as it travels) into the tables. A message that breaks off keeps what was read before.
void readRegistrationRequest(std::string_view xml, Tdm& dm, const EntryExtractor& extract);

}  // namespace enrolwizard
