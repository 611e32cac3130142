#pragma once

// The record manager: record files shared by several workstations, with keyed access, record locks and transactions
// over several files. Every call goes through the one entry BTRCALL, whose buffers keep the record manager's published
// byte layouts (creation block, stat reply, extended-read descriptor), so that the tables above it need not change.
// The files themselves are ours: one SQLite database per record file.

#include <array>
#include <cstdint>

namespace records {

/// Owned by the record manager between open and close; the caller keeps it and never reads it.
using PositionBlock = std::array<char, 128>;

/// Operations. A lock bias (kSingleWait, kSingleNoWait, kMultipleWait, kMultipleNoWait) is added to the reads.
namespace op {
inline constexpr int kOpen = 0;
inline constexpr int kClose = 1;
inline constexpr int kInsert = 2;
inline constexpr int kUpdate = 3;
inline constexpr int kDelete = 4;
inline constexpr int kGetEqual = 5;
inline constexpr int kGetNext = 6;
inline constexpr int kGetPrevious = 7;
inline constexpr int kGetGreater = 8;
inline constexpr int kGetGreaterOrEqual = 9;
inline constexpr int kGetLess = 10;
inline constexpr int kGetLessOrEqual = 11;
inline constexpr int kGetFirst = 12;
inline constexpr int kGetLast = 13;
inline constexpr int kCreate = 14;
inline constexpr int kStat = 15;
inline constexpr int kBeginTransaction = 19;
inline constexpr int kEndTransaction = 20;
inline constexpr int kAbortTransaction = 21;
inline constexpr int kGetPosition = 22;
inline constexpr int kGetDirect = 23;
inline constexpr int kVersion = 26;
inline constexpr int kUnlock = 27;
inline constexpr int kReset = 28;
inline constexpr int kSetOwner = 29;
inline constexpr int kClearOwner = 30;
inline constexpr int kGetNextExtended = 36;
inline constexpr int kGetPreviousExtended = 37;
inline constexpr int kGetKeyEqual = 55;  ///< kGetEqual + 50: the key only, no record

/// Begin a concurrent transaction.
inline constexpr int kBeginConcurrentTransaction = 1519;
}  // namespace op

namespace bias {
inline constexpr int kSingleWait = 100;
inline constexpr int kSingleNoWait = 200;
inline constexpr int kMultipleWait = 300;
inline constexpr int kMultipleNoWait = 400;
}  // namespace bias

/// The statuses that the record manager gives.
namespace status {
inline constexpr int kOk = 0;
inline constexpr int kKeyNotFound = 4;
inline constexpr int kDuplicateKey = 5;
inline constexpr int kInvalidPositioning = 8;
inline constexpr int kEndOfFile = 9;
inline constexpr int kFileNotFound = 12;
inline constexpr int kBufferTooShort = 22;
inline constexpr int kNoTransaction = 39;
inline constexpr int kInvalidOperation = 1;
inline constexpr int kFileAccessDenied = 43;
inline constexpr int kBadOwner = 51;
inline constexpr int kRejectLimit = 60;
inline constexpr int kDeadlock = 78;
inline constexpr int kConflict = 80;
inline constexpr int kRecordLocked = 84;
inline constexpr int kFileLocked = 85;
}  // namespace status

/// The one entry. `dataLength` is in: the buffer's length, out: the length returned. The key buffer holds the key's
/// value, or for open and create the file's full path (a stored path, cp866). The result is a status.
/// Any thread may call; position blocks are not shared between threads.
[[nodiscard]] int BTRCALL(int operation, PositionBlock& position, void* data, std::uint32_t& dataLength, void* key,
                          std::uint8_t keyLength, std::int8_t keyNumber);

}  // namespace records
