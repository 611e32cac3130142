#pragma once

// The steps of a run, each over one pair of files, through the crypto module's single-file entry.

#include "contracts/token_module.h"
#include "tools/ukt_make/file_pairs.h"

#include <vector>

namespace core {
class SimpleTask;
}

namespace ukt_make {

/// A step's code for what the utility refused to do itself, such as to write over an earlier answer.
inline constexpr int kRefused = -1;

struct Keys {
    std::string publicFolder;
    std::string secretFolder;
};

/// The signature and the peers of a step; names are cp1251.
struct Parties {
    WinText name;
    WinText password;
    std::vector<WinText> peers;  ///< the recipients of "e", the sender of "d"
};

class Operations {
public:
    using Entry = std::remove_cvref_t<decltype(contracts::kUkt)>::Function*;

    Operations(Entry entry, const core::SimpleTask& config, Keys keys)
        : entry_(entry), config_(config), keys_(std::move(keys))
    {}

    /// By the command's letter: "s", "e" or "d". The token library's code.
    [[nodiscard]] int run(char command, const FilePair& files, const Parties& parties) const;

    /// False, and says so, when the configuration lacks the section.
    [[nodiscard]] bool findSection(std::string_view section) const;

    /// Whether some step of the section signs, encrypts or decrypts the command line's input, naming no InFile.
    [[nodiscard]] bool takesCommandLineInput(std::string_view section) const;

    /// The steps of a section of the configuration, in order, up to the first that fails: its code.
    [[nodiscard]] int runSection(std::string_view section, const FilePair& files) const;

private:
    Entry entry_;
    const core::SimpleTask& config_;
    Keys keys_;
};

/// Deletes what a failed step may have left, but never its input.
void dropOutput(const FilePair& files);

}  // namespace ukt_make
