#pragma once

#include "account/ext_dbf_table.h"
#include "account/queue_bases.h"
#include "account/queue_row.h"

#include <chrono>
#include <unordered_map>

namespace account {

/// A queue base or an archive (docs/formats/queue-bases.md). A missing file is made, with the rows of any older one.
class QueryTable final : public ExtDBFTable {
public:
    // Ask isOpened(). An empty folder is the user's.
    explicit QueryTable(QueueBase base);
    QueryTable(std::string_view fileName, std::string_view folder);

    [[nodiscard]] QueueRow row() { return QueueRow(*this); }

    /// Goes to the row whose SOURCE is that name, whatever extra table is attached. When there is none the status is
    /// KeyNotFound, and the table may have moved.
    bool findSource(std::string_view fileName);

    /// Among the rows that findSource has seen, which is all of them.
    [[nodiscard]] int highestId() const { return sources_.highestId; }

    bool updateRecord(bool lock = true) override;
    bool reopen(core::OpenFlags flags, std::string_view owner = {}) override;
    bool reopen(std::string_view fileName, std::string_view path, core::OpenFlags flags,
                std::string_view owner = {}) override;
    bool close() override;

private:
    /// Spares a run of appends from reading the whole file for each document.
    struct SourceIndex {
        std::unordered_map<std::string, core::Position> positions;
        int rowsSeen = 0;
        int highestId = 0;
        std::chrono::steady_clock::time_point lastUse;
    };

    bool indexNewRows();
    bool goToIndexed(const std::string& foldedName);

    SourceIndex sources_;
};

}  // namespace account
