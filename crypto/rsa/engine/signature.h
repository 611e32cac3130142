#pragma once

#include "crypto/rsa/engine/call.h"
#include "crypto/rsa/engine/source.h"

namespace rsa {

/// Only a label: the bytes are signed as they are.
enum class SignatureClass : char { Binary = 0, Text = 1 };

/// Writes a signature of the input, then the input as a message, and adds the key's ID text to the call's signers.
[[nodiscard]] bool signFile(Call& call, const Source& input, std::string_view userId, const Sink& output,
                            SignatureClass label = SignatureClass::Binary);

/// Reads the signature packet that comes next, and adds its maker to the call's signers if it is a good one.
/// Either way the signed data is written out. Nothing when the message is too damaged even for that; else whether
/// the data is the document itself rather than another message.
[[nodiscard]] std::optional<bool> checkSignature(Call& call, Source& message, const Sink& output);

}  // namespace rsa
