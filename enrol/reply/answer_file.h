#pragma once

// An answer of the bank, opened read-only for as long as one step needs it. Its entries are found by name; a name is
// never a path, and what is extracted goes only where the caller says.

#include "crypto/providers/shared/row_files.h"
#include "enrol/shared/letter_entries.h"
#include "kernel/data/io/file_device.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace enrolreply {

class AnswerFile {
public:
    /// Tells the user "Ошибка чтения запроса" when the file cannot be opened.
    explicit AnswerFile(std::string_view path);

    explicit operator bool() const { return device_.isOpen(); }

    /// Into a new file at the target. "Ошибка чтения запроса" when the target cannot be made.
    [[nodiscard]] enrol::Extraction extract(std::string_view entryName, std::string_view target);

    /// Into a fresh file of the user's folder, removed with the result; nothing when the entry is missing.
    [[nodiscard]] std::unique_ptr<providers::ScratchFile> extractTemporary(std::string_view entryName);

    /// The bytes of an entry; nothing when it is missing.
    [[nodiscard]] std::optional<std::string> read(std::string_view entryName);

    /// "cacert.pem" when present, then "cacert0.pem", "cacert1.pem", ... up to the first number that is missing.
    [[nodiscard]] std::vector<std::string> authorityEntries();

private:
    core::FILE_DEVICE device_;
};

}  // namespace enrolreply
