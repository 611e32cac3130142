#pragma once

// The exchange journal, protocol.dat of the user folder (docs/formats/exchange-journal.md). Link `journal`.

#include "account/user_lock.h"
#include "kernel/data/tables/dbase/dbf_table.h"

namespace account {

inline constexpr std::string_view kJournalFile = "protocol.dat";

enum class JournalKind { Created = 0, Deleted = 1, Sent = 2, Received = 3, SessionStarted = 4, SessionEnded = 5 };

namespace journal_column {
inline constexpr std::string_view kCheck = "PROTECT";
inline constexpr std::string_view kId = "ID";
inline constexpr std::string_view kKind = "CODE";
inline constexpr std::string_view kDate = "DATE";
inline constexpr std::string_view kTime = "TIME";
inline constexpr std::string_view kType = "TYPE";
inline constexpr std::string_view kFile = "FILE";
inline constexpr std::string_view kBankId = "REC_ID";
}  // namespace journal_column

/// One step of an exchange. It happens now unless told otherwise.
struct JournalRecord {
    JournalKind kind = JournalKind::Created;
    int type = 0;
    std::string file;    ///< Empty in all but the records of documents.
    std::string bankId;  ///< In the records of a session, the channel's name.
    core::OdbDate date;
    core::OdbTime time;
};

class ProtTable : public core::DBFTable {
public:
    /// Opens a file of the user folder, or creates it; ask isOpened().
    explicit ProtTable(std::string_view fileName = kJournalFile);

    /// The current record. A blank part of its time reads as zero.
    [[nodiscard]] JournalRecord record();

    /// Appends the record, with its texts cut to their fields.
    bool writeProtocol(const JournalRecord& record);

    /// Writes over the current record, which keeps its ID.
    bool rewriteProtocol(const JournalRecord& record);

private:
    [[nodiscard]] std::string text(std::string_view column);
    void fill(int id, const JournalRecord& record);
};

/// The open journal. It holds LockSlot::JournalFile, if that is free, and then begins an empty file with its first
/// record.
class Journal {
public:
    /// Null when the file cannot be opened or created.
    [[nodiscard]] static std::unique_ptr<Journal> open();

    [[nodiscard]] ProtTable& table() { return table_; }

private:
    Journal() = default;

    UserLock lock_{LockSlot::JournalFile};
    ProtTable table_;
};

}  // namespace account
