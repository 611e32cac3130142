#pragma once

// The signatures of a key section as a settings dialog edits them: a working copy, written back only when saved.

#include "contracts/crypto_module.h"
#include "kernel/data/taskfile/simple_section.h"

namespace providers {

class SignatureList {
public:
    /// A copy of the user's section as it is now; empty without a user.
    explicit SignatureList(std::string_view section);

    [[nodiscard]] int count() const { return records_.getCount(); }
    [[nodiscard]] core::SimpleRecord& at(int row) { return *records_.at(row); }
    [[nodiscard]] const core::SimpleRecord& at(int row) const { return *records_.at(row); }
    [[nodiscard]] WinText nameAt(int row) const;
    [[nodiscard]] contracts::SignerRole roleAt(int row) const;

    /// False when the row had that role already.
    bool setRole(int row, contracts::SignerRole role);
    void remove(int row);
    core::SimpleRecord& add(core::SimpleRecord record);

    /// Whether a signature has this name, or the name is empty: a second one could never be chosen.
    [[nodiscard]] bool refusesName(const WinText& name) const;

    [[nodiscard]] bool modified() const { return modified_; }
    void touch() { modified_ = true; }

    /// Writes the copy into the user's settings and saves them; on failure they stay as they were.
    [[nodiscard]] bool save();

private:
    std::string section_;
    core::SimpleSection records_;
    bool modified_ = false;
};

}  // namespace providers
