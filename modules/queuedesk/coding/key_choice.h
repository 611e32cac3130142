#pragma once

// The rules of the key prompt, without its window.

#include "contracts/crypto_module.h"

#include <optional>
#include <vector>

namespace queuedesk {

/// What one prompt leaves for the next. It never leaves the memory of the process.
struct KeyMemory {
    std::optional<contracts::KeyAnswer> remembered;
    int lastSigner = -1;  ///< The next prompt proposes the signer after this one, so that two can take turns.
};

[[nodiscard]] KeyMemory& keyMemory();

/// The contents of the prompt's controls.
struct KeyForm {
    std::string ident;
    std::string password;
    bool remember = false;
};

class KeyChoice {
public:
    KeyChoice(const contracts::KeyRequest& request, KeyMemory& memory);

    /// The signatures on offer. The proposed ident need not be among them.
    [[nodiscard]] const std::vector<std::string>& signers() const { return signers_; }
    [[nodiscard]] const KeyForm& proposal() const { return proposal_; }
    [[nodiscard]] bool mayRemember() const { return mayRemember_; }

    [[nodiscard]] contracts::KeyAnswer confirm(const KeyForm& form);
    void cancel(const KeyForm& form) { noteSigner(form.ident); }

private:
    void proposeNextSigner();
    void noteSigner(const std::string& ident);

    KeyMemory& memory_;
    bool withPassword_;
    bool mayRemember_ = false;
    std::vector<std::string> signers_;
    KeyForm proposal_;
};

}  // namespace queuedesk
