#pragma once

// One file signed, encrypted or decrypted with keys that the caller names, for programs without a queue. Each
// operation is traced in ukt_uni.log in the current folder, or on the standard output when that cannot be written.

#include "contracts/token_module.h"

namespace sealgamma {

struct FileJob {
    std::string_view inFile;
    std::string_view outFile;
    std::string_view pubDir;
    std::string_view secDir;
    const WinText& name;
    const WinText& password;
};

/// The token library's code of the step that ended the operation.
[[nodiscard]] int signFile(const FileJob& job);

/// Every recipient's public key comes from the job's public folder. Without a recipient nothing is written.
[[nodiscard]] int encryptFile(const FileJob& job, std::span<const WinText> recipients);

[[nodiscard]] int decryptFile(const FileJob& job, const WinText& sender);

}  // namespace sealgamma
