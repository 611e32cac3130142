#pragma once

// The older maker of the request to connect organisations: a document-type module that serves its letter with the
// hooks of contracts/document_type.h and makes its keys with the carrier crypto module
// (contracts/carrier_key_module.h).

#include <string_view>

namespace contracts::classic {

inline constexpr std::string_view kModule = "enrolclassic.dll";

/// The registration letter it queues for the bank's administrator.
inline constexpr int kLetterType = 102;

}  // namespace contracts::classic
