#pragma once

// TfSelectDir: where a signature's key carrier lives (the floppy, a folder, or a token) and which folder holds its
// certificates. Paths are stored paths, cp866.

#include "platform/os/encoding.h"

#include <functional>
#include <optional>
#include <string>

namespace providers {

struct KeyFolders {
    std::string carrier;
    std::string certificates;  ///< ends with a separator once chosen
};

struct KeyFolderRules {
    bool floppySubfolders = false;  ///< LDIR: the floppy gives "a:\" and the sub-folder
    std::string subFolder;
    std::function<bool(std::string_view tokenPath)> tokenPresent;
    bool namesCertificateFolder = true;  ///< the question about a missing certificate folder names it
};

/// A carrier and a certificate folder; nothing when cancelled. Folders that do not exist are made on the user's word.
[[nodiscard]] std::optional<KeyFolders> chooseKeyDirs(const std::optional<WinText>& caption, const KeyFolders& start,
                                                      const KeyFolderRules& rules);

/// A carrier only.
[[nodiscard]] std::optional<std::string> chooseKeyDir(const std::optional<WinText>& caption, const std::string& start,
                                                      const KeyFolderRules& rules);

}  // namespace providers
