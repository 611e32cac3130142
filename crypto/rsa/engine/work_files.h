#pragma once

// The files that an operation writes. When one cannot be made or written, the operation ends with FileError.

#include "crypto/rsa/engine/call.h"
#include "crypto/rsa/engine/source.h"
#include "platform/os/atomic_file.h"

namespace rsa {

/// The result of one step, for the next: "<output name>.$nn" beside the output, or else in the temporary folder.
/// Only its owner can read it, and it is wiped and removed with this object.
class TempFile {
public:
    explicit TempFile(Call& call);
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    [[nodiscard]] Sink sink();

    /// Ends the writing. The source must be gone before this object is.
    [[nodiscard]] Source read();

private:
    bool createIn(std::string_view folder);

    Call& call_;
    std::string path_;
    std::optional<platform::File> file_;
};

/// The output of the call, which appears whole or not at all. It may be the input too, once that is closed.
class OutputFile {
public:
    explicit OutputFile(Call& call);

    [[nodiscard]] Sink sink();
    void save();

private:
    Call& call_;
    std::optional<platform::AtomicFile> file_;
};

/// Overwrites the whole file with zeros. Unless that is to last, it only keeps from the disk what is not yet there.
bool wipeFile(std::string_view path, platform::Durability durability = platform::Durability::Lasting);

/// The path without the extension of its file name.
[[nodiscard]] std::string_view dropExtension(std::string_view path);

}  // namespace rsa
