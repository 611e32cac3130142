#pragma once

#include "crypto/rsa/engine/pass_phrase_change.h"

#include <vector>

namespace sealomega {

/// One change, with a protocol of its own in the temporary folder.
[[nodiscard]] rsa::ChangeResult changePassPhrase(const rsa::PassPhraseChange& change, std::string_view temporaryFolder);

struct KeyFolders {
    /// Holds NAME\.pubkeys for each key, whose user ID is NAME, and their common secret ring zbr\seckeys.
    std::string folder;
    std::string oldPass;
    std::string newPass;
};

/// Changes every key that it can, and gives a line of result for each.
[[nodiscard]] std::vector<std::string> changeAllPassPhrases(const KeyFolders& keys, std::string_view temporaryFolder);

}  // namespace sealomega
