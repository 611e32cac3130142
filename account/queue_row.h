#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {
class DTable;
}

namespace account {

/// STAT of a queue row. Other numbers occur too: 2 to 31 await signatures, 32 to 99 are the bank's.
enum class QueueStatus : int {
    Ready = 0,  ///< signed and encrypted; also a received file
    Sent = 1,
    NeedsAnySignature = 2,
    NeedsSecondSignature = 4,
    NeedsFirstSignature = 8,
    NeedsBothSignatures = 12,
    FirstOfBank = 32,
    LastOfBank = 99,
    Imported = 100,
};

constexpr bool isInPreparation(QueueStatus status)
{
    return status >= QueueStatus::NeedsAnySignature && status < QueueStatus::FirstOfBank;
}

constexpr bool isAtBank(QueueStatus status)
{
    return status == QueueStatus::Sent || (status >= QueueStatus::FirstOfBank && status <= QueueStatus::LastOfBank);
}

enum class StatusTest { Ready = 0, Unsigned = 1, Sent = 2, Any = 3, Marked = 777 };

constexpr bool TrueString(QueueStatus status, StatusTest test)
{
    switch (test) {
    case StatusTest::Ready:
        return status == QueueStatus::Ready;
    case StatusTest::Unsigned:
        return status != QueueStatus::Ready && status != QueueStatus::Sent && status < QueueStatus::FirstOfBank;
    case StatusTest::Sent:
        return status == QueueStatus::Sent;
    case StatusTest::Marked:
        return static_cast<int>(status) == static_cast<int>(test);
    default:
        return test >= StatusTest::Any;
    }
}

/// The names of the queue record's fields, for those who need a name: columns, keys and filters.
namespace column {
inline constexpr std::string_view kId = "ID";
inline constexpr std::string_view kBankId = "ID_RECEIVE";
inline constexpr std::string_view kSendNumber = "SENDNUMBER";
inline constexpr std::string_view kType = "TYPE";
inline constexpr std::string_view kStatus = "STAT";
inline constexpr std::string_view kCode = "CODE";
inline constexpr std::string_view kSourceLength = "LENSRS";
inline constexpr std::string_view kSource = "SOURCE";
inline constexpr std::string_view kDestLength = "LENDST";
inline constexpr std::string_view kDest = "DEST";
inline constexpr std::string_view kComment = "COMMENT";
inline constexpr std::string_view kGuid = "GUID";
inline constexpr std::string_view kDate = "DATE";
inline constexpr std::string_view kTime = "TIME";
inline constexpr std::string_view kRead = "READ";
}  // namespace column

/// The width of SOURCE and DEST.
inline constexpr std::size_t kLongestQueuedName = 12;

/// The record buffer of a table with queue fields (a queue base, an archive, a memory table), by name and type.
/// A view: it follows the table's moves, and nothing reaches the file before the table's own update or insert.
/// Texts come without trailing blanks; an empty number reads as 0.
class QueueRow {
public:
    explicit QueueRow(core::DTable& table) : table_(&table) {}

    [[nodiscard]] core::DTable& table() const { return *table_; }

    [[nodiscard]] int id() const { return number(column::kId); }
    [[nodiscard]] std::string bankId() const { return text(column::kBankId); }
    [[nodiscard]] int sendNumber() const { return number(column::kSendNumber); }
    [[nodiscard]] int type() const { return number(column::kType); }
    [[nodiscard]] QueueStatus status() const { return QueueStatus{number(column::kStatus)}; }
    [[nodiscard]] int sourceLength() const { return number(column::kSourceLength); }
    [[nodiscard]] std::string source() const { return text(column::kSource); }
    [[nodiscard]] int destLength() const { return number(column::kDestLength); }
    [[nodiscard]] std::string dest() const { return text(column::kDest); }
    [[nodiscard]] std::string comment() const { return text(column::kComment); }
    [[nodiscard]] std::string guid() const { return text(column::kGuid); }
    [[nodiscard]] std::string date() const { return text(column::kDate); }
    [[nodiscard]] std::string time() const { return text(column::kTime); }
    [[nodiscard]] std::string readFlag() const { return text(column::kRead); }
    [[nodiscard]] bool isUnread() const { return readFlag().starts_with('1'); }

    void setId(int id) const { setNumber(column::kId, id); }
    void setBankId(std::string_view id) const { setText(column::kBankId, id); }
    void setSendNumber(int number) const { setNumber(column::kSendNumber, number); }
    void setType(int type) const { setNumber(column::kType, type); }
    void setStatus(QueueStatus status) const { setNumber(column::kStatus, static_cast<int>(status)); }
    void setSourceLength(std::int64_t bytes) const { setNumber(column::kSourceLength, bytes); }
    void setSource(std::string_view name) const { setText(column::kSource, name); }
    void setDestLength(std::int64_t bytes) const { setNumber(column::kDestLength, bytes); }
    void setDest(std::string_view name) const { setText(column::kDest, name); }
    void setComment(std::string_view comment) const { setText(column::kComment, comment); }
    void setGuid(std::string_view guid) const { setText(column::kGuid, guid); }
    void setDate(std::string_view date) const { setText(column::kDate, date); }
    void setTime(std::string_view time) const { setText(column::kTime, time); }
    void setReadFlag(std::string_view flag) const { setText(column::kRead, flag); }

    /// Blanks every field, for a new row: the buffer otherwise keeps the row read last.
    void clear() const;

    /// Starts the document's road again: the type's initial status, and no bank identifier or coded file.
    void restart() const;

    /// Changes SOURCE and keeps the stage stamp, whose key is that name, valid.
    void renameSource(std::string_view name) const;

    [[nodiscard]] std::string text(std::string_view column) const;
    [[nodiscard]] int number(std::string_view column) const;
    void setText(std::string_view column, std::string_view text) const;
    void setNumber(std::string_view column, std::int64_t number) const;

private:
    core::DTable* table_;
};

enum class Stage { Created = 0, Changed = 1, Sent = 2, Signed = 3 };

/// The user numbers of the four stages, then a check word.
using CodeWords = std::array<std::int16_t, 5>;

enum class CodeState { Blank = -1, Damaged = 0, Valid = 1 };

/// Stamps the current user into CODE of the table's record buffer.
void makeCodeLine(core::DTable& table, Stage stage);

/// Unscrambles CODE. The words are filled for a damaged stamp too, and are zeros for a blank one.
CodeState getCodeLine(core::DTable& table, CodeWords& words);

}  // namespace account
