#pragma once

// Every file of the library, on a disk or on a token: key files, inputs and outputs alike.

#include "platform/os/atomic_file.h"
#include "platform/token/token_path.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ukt {

/// A token path names a file on a token.
using platform::token::isTokenPath;

struct FileRead {
    int code = 0;         ///< 0, 108 without a name, 104 when it cannot be opened, or a token code.
    bool absent = false;  ///< The file certainly does not exist, as opposed to existing unreadably.
    std::string bytes;
};

[[nodiscard]] FileRead readWhole(const char* path);

/// A file read piece by piece, so that a large one need not be held whole: from a disk as it goes, from a token
/// (whose files are small) at once.
class PieceReader {
public:
    /// Open when code() is 0; codes as for readWhole().
    explicit PieceReader(const char* path);

    [[nodiscard]] int code() const { return code_; }
    [[nodiscard]] std::uint64_t size() const { return size_; }

    /// Exactly the bytes at the offset; false when the file holds fewer, or reading fails.
    [[nodiscard]] bool read(std::uint64_t offset, std::span<char> buffer) const;

    /// Lets go of the file, which an open reader keeps from being replaced.
    void close() { file_.reset(); }

private:
    int code_ = 0;
    std::uint64_t size_ = 0;
    std::optional<platform::File> file_;
    std::string tokenBytes_;
};

enum class Secrecy { Normal, OwnerOnly };

/// A file written piece by piece that replaces the old one whole at commit(), or leaves it untouched.
class PieceWriter {
public:
    /// Ready when code() is 0: else 108 without a name, 104 when it cannot be made.
    explicit PieceWriter(std::string_view path);

    [[nodiscard]] int code() const { return code_; }
    void write(std::string_view bytes);

    /// 0, or 105 when a write failed (a token's own code on a token).
    [[nodiscard]] int commit();

private:
    int code_ = 0;
    std::string path_;
    std::optional<platform::AtomicFile> file_;
    std::string tokenBytes_;
};

/// Replaces the file as a whole, or leaves it untouched: 0, 104 when it cannot be made, 105 when a write fails.
[[nodiscard]] int writeWhole(std::string_view path, std::string_view bytes, Secrecy secrecy = Secrecy::Normal);

/// The same for a key file, whose content before is kept beside it under ".bak" (not on a token).
[[nodiscard]] int rewriteKeyFile(std::string_view path, std::string_view bytes, Secrecy secrecy);

/// Takes back a key file that the current operation created.
void removeKeyFile(std::string_view path);

}  // namespace ukt
