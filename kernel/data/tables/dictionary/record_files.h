#pragma once

// What the database opens through the record manager: the data dictionary, and the tables it describes.

#include "kernel/data/tables/database/record_manager.h"

namespace core {

class RecordFiles final : public RecordManager {
public:
    [[nodiscard]] std::unique_ptr<DataDictionary> openDictionary(std::string_view folder) override;
    [[nodiscard]] std::unique_ptr<DTable> openTable(const TableRequest& request) override;

    TableStatus beginTransaction() override;
    TableStatus endTransaction() override;
    TableStatus abortTransaction() override;
    TableStatus reset() override;

private:
    /// Whether the record manager begins concurrent transactions, asked once.
    int transactionBias();

    std::optional<int> transactionBias_;
};

/// Makes the database open record files and dictionaries, for the rest of the process.
void useRecordFiles();

}  // namespace core
