#pragma once

// The signatures of a key section as they are in the user's settings now, to choose from.

#include "contracts/crypto_module.h"
#include "kernel/data/taskfile/simple_section.h"

namespace providers {

class SignatureList {
public:
    /// A copy of the user's section as it is now; empty without a user.
    explicit SignatureList(std::string_view section);

    [[nodiscard]] int count() const { return records_.getCount(); }
    [[nodiscard]] const core::SimpleRecord& at(int row) const { return *records_.at(row); }
    [[nodiscard]] WinText nameAt(int row) const;
    [[nodiscard]] contracts::SignerRole roleAt(int row) const;

private:
    core::SimpleSection records_;
};

}  // namespace providers
