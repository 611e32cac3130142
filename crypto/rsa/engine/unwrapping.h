#pragma once

#include "crypto/rsa/engine/call.h"
#include "crypto/rsa/engine/exit_code.h"
#include "crypto/rsa/engine/source.h"

namespace rsa {

/// Takes a received message apart, layer by layer, and writes what is inside to the call's output.
/// A message that turns out to be a keyring succeeds without any output.
[[nodiscard]] EngineExitCode rsaDecryptFile(Call& call, Source message);

}  // namespace rsa
