#pragma once

#include "kernel/data/taskfile/simple_record.h"

#include <optional>
#include <unordered_map>

namespace intakedesk {

/// Fills the details of a bank into documents from the directory of bank codes, mfo.dat.
class BankDirectory {
public:
    /// `keys` names the documents' keys for the code, the correspondent account, the name and the city, separated
    /// by commas. Without the first two nothing is read or filled. Nothing when the directory cannot be read.
    [[nodiscard]] static std::optional<BankDirectory> read(std::string_view keys);

    /// Leaves a record with an unknown code as it is.
    void fill(core::SimpleRecord& record) const;

private:
    std::string codeKey_;
    std::unordered_map<std::string, core::SimpleRecord> details_;
};

}  // namespace intakedesk
