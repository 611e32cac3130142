#pragma once

#include "contracts/certificate_module.h"
#include "platform/certs/certificate.h"

namespace sealalpha {

/// Blank fields become empty ones, which a request leaves out.
[[nodiscard]] platform::certs::NameRecord subjectOf(const contracts::NameFields& fields);

/// Overwrites the fields that the name holds; the others stay as they were.
void copyPresent(const platform::certs::NameRecord& name, contracts::NameFields& fields);

}  // namespace sealalpha
