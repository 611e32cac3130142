#pragma once

#include "crypto/rsa/engine/call.h"
#include "crypto/rsa/engine/source.h"

namespace rsa {

/// Compresses the input, unless it is an archive, and encrypts it for those of the recipients whose keys can be used.
/// False when there is none. An empty user ID ends the list.
[[nodiscard]] bool encryptFile(Call& call, const Source& input, std::span<const std::string> recipients,
                               const Sink& output);

/// Decrypts the message that comes next with the first of its recipients' keys that the pass phrase opens.
/// Without one, the call's recipients say whom the message is for.
[[nodiscard]] bool decryptPke(Call& call, Source& message, const Sink& output);

/// Decrypts a message whose key is the pass phrase itself.
[[nodiscard]] bool decryptConventional(Call& call, Source& message, const Sink& output);

}  // namespace rsa
