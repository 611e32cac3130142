#pragma once

// What the coding and the decoding walk both do with a row and its files.

#include "account/queue_row.h"
#include "crypto/providers/shared/signer.h"

namespace providers {

struct RowFiles {
    std::string sourcePath;
    std::string destName;
    std::string destPath;
};

/// A row without a DEST gets "_" and its SOURCE; when the field is too narrow for that, a free name that fits.
/// Nothing when a name, which may have come from the bank, would lead out of the folder.
[[nodiscard]] std::optional<RowFiles> filesOf(const account::QueueRow& row, std::string_view folder);

/// The same files, but for a DEST name that is free and fits the field.
[[nodiscard]] std::optional<RowFiles> withSpareDest(const account::QueueRow& row, std::string_view folder);

/// A free name in a folder, which no other workstation will pick. What is put under it is removed with this object.
class ScratchFile {
public:
    explicit ScratchFile(std::string_view folder) : folder_(folder) {}
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile();

    [[nodiscard]] const std::string& path();
    [[nodiscard]] bool write(std::string_view bytes);

    /// Syncs the file and gives it a name of its own. Only this makes it safe for a row to name.
    [[nodiscard]] bool keepAs(std::string_view target);

private:
    std::string folder_;
    std::string path_;
};

/// 0 when the file is missing.
[[nodiscard]] std::int64_t sizeOfFile(std::string_view path);

/// Changes the fields of the current row and writes it. After a failure, which is reported, the record buffer is as
/// it was too: hosts read the outcome from there.
[[nodiscard]] bool updateRow(core::DTable& table, Attendance attendance, const std::function<void()>& change);

enum class RowUpdate {
    Written,
    Changed,  ///< another workstation changed the row since it was read: nothing written, the buffer holds its news
    Failed,   ///< reported; the buffer is as it was
};

/// The same for a row that another workstation may have changed since it was read, as a save does: under the row's
/// lock the record is read again, and written only when `unchanged` holds for what was read then.
[[nodiscard]] RowUpdate updateRowIf(core::DTable& table, Attendance attendance, const std::function<bool()>& unchanged,
                                    const std::function<void()>& change);

}  // namespace providers
