#pragma once

#include "comm/tcp/session_log.h"
#include "contracts/session_coder.h"
#include "contracts/transport.h"

namespace tcplink {

/// The data of the login parcel: a new GUID and the session key, signed with the block's key and encrypted like a
/// document. It passes through the send folder and leaves nothing there. Throws parcel::Failure.
[[nodiscard]] std::string signedSessionKey(const contracts::SeansBlock& block, contracts::ACodeSes& coder,
                                           const std::string& sendFolder, SessionLog& log);

}  // namespace tcplink
