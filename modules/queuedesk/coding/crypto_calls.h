#pragma once

// Every call into the crypto module. All of them belong to the interface thread.

#include "contracts/queue_services.h"

namespace contracts {
class DocumentList;
}

namespace queuedesk {

/// Loads the module that the settings name. It serves until the program ends, whatever they say later.
bool loadCryptoModule();

/// False when no module has been named yet, or it has no such dialog.
bool showCryptoSettings(std::string_view caption, std::string_view parameter);

// Over the selected rows, with the key prompt. `keyIdent` preselects a signature.

void signSelected(contracts::DocumentList& list, std::string_view keyIdent);
void decodeSelected(contracts::DocumentList& list, std::string_view keyIdent);

// With a key that is known already.

void decodeAll(core::DTable& answers, const contracts::KeyAnswer& key);

enum class Errors { Silent, Show };

/// True when the table's current row is ready for the bank afterwards.
[[nodiscard]] bool codeCurrentRow(core::DTable& documents, const contracts::KeyAnswer& key, Errors errors);

/// The name of the new file, which lies beside the source in the send or the receive folder.
/// `failure` gets what the crypto module said of a failure, when it said anything.
[[nodiscard]] std::optional<std::string> codeFile(std::string_view source, const contracts::KeyAnswer& key,
                                                  std::string& failure);
[[nodiscard]] std::optional<std::string> decodeFile(std::string_view source, const contracts::KeyAnswer& key);
/// Asks nothing about the document, and gives nothing for a file that the bank did not sign. A module without a silent
/// entry runs its ordinary one, with its question about the bank's signature answered no unseen.
[[nodiscard]] std::optional<std::string> decodeFileQuietly(std::string_view source, const contracts::KeyAnswer& key);

/// The current row of a base.
[[nodiscard]] bool codeRowOf(account::QueueBase base, const contracts::KeyAnswer& key);
[[nodiscard]] bool decodeRowOf(account::QueueBase base, const contracts::KeyAnswer& key);

[[nodiscard]] bool isDecoded(core::DTable& row);

}  // namespace queuedesk
