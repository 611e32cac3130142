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

/// Added to a read (5 to 13): it positions and fills the key buffer but returns no record.
inline constexpr int kKeyOnly = 50;
}  // namespace op

/// The key number of open.
namespace open_mode {
inline constexpr int kNormal = 0;
inline constexpr int kReadOnly = -2;
inline constexpr int kExclusive = -4;
}  // namespace open_mode

/// The key number of unlock; 0 and above release the single-record lock.
namespace unlock {
inline constexpr int kOne = -1;  ///< The multiple lock of the position in the data buffer.
inline constexpr int kAll = -2;
}  // namespace unlock

/// Key flags of a segment in the creation block.
namespace key_flag {
inline constexpr int kDuplicates = 0x1;
inline constexpr int kModifiable = 0x2;
inline constexpr int kBinary = 0x4;  ///< Without an extended type: an unsigned little-endian number.
inline constexpr int kSegmented = 0x10;
inline constexpr int kSpecial = 0x80;
inline constexpr int kExtendedType = 0x100;
}  // namespace key_flag

/// File flags of the creation block.
namespace file_flag {
inline constexpr int kVariable = 0x1;
inline constexpr int kKeyOnly = 0x10;
}  // namespace file_flag

/// Extended key types, which also type the terms of an extended read.
namespace key_type {
inline constexpr int kString = 0;
inline constexpr int kInteger = 1;   ///< Signed, little-endian, 1, 2, 4 or 8 bytes.
inline constexpr int kFloat = 2;     ///< 4 or 8 bytes.
inline constexpr int kDate = 3;      ///< Day, month, 16-bit year.
inline constexpr int kTime = 4;      ///< Hundredths, seconds, minutes, hours.
inline constexpr int kDecimal = 6;   ///< Packed digits, the sign (0xD or 0xB negative) in the last nibble.
inline constexpr int kZString = 11;  ///< Ends at the first zero byte.
inline constexpr int kUnsignedBinary = 14;
inline constexpr int kAutoIncrement = 15;  ///< Signed integer; 0 on insert takes the highest value plus one.
}  // namespace key_type

/// The longest record, variable part included.
inline constexpr int kMaxRecordLength = 8192;
inline constexpr int kMaxSegments = 119;

namespace bias {
inline constexpr int kSingleWait = 100;
inline constexpr int kSingleNoWait = 200;
inline constexpr int kMultipleWait = 300;
inline constexpr int kMultipleNoWait = 400;
}  // namespace bias

/// The statuses that the record manager gives.
namespace status {
inline constexpr int kOk = 0;
inline constexpr int kInvalidOperation = 1;
inline constexpr int kIoError = 2;  ///< The file is damaged or cannot be read or written.
inline constexpr int kFileNotOpen = 3;
inline constexpr int kKeyNotFound = 4;
inline constexpr int kDuplicateKey = 5;
inline constexpr int kInvalidKeyNumber = 6;
inline constexpr int kDifferentKeyNumber = 7;  ///< Next or previous in a key other than the one positioned in.
inline constexpr int kInvalidPositioning = 8;  ///< No current record.
inline constexpr int kEndOfFile = 9;
inline constexpr int kKeyNotModifiable = 10;
inline constexpr int kInvalidFileName = 11;
inline constexpr int kFileNotFound = 12;
inline constexpr int kDiskFull = 18;
inline constexpr int kKeyBufferTooShort = 21;
inline constexpr int kBufferTooShort = 22;
inline constexpr int kPageSizeError = 24;
inline constexpr int kCreateError = 25;
inline constexpr int kTooManySegments = 26;
inline constexpr int kInvalidKeyPosition = 27;
inline constexpr int kInvalidRecordLength = 28;
inline constexpr int kInvalidKeyLength = 29;
inline constexpr int kNotARecordFile = 30;
inline constexpr int kTransactionActive = 37;
inline constexpr int kNoTransaction = 39;
inline constexpr int kInvalidRecordAddress = 43;  ///< A position that does not fall on a record.
inline constexpr int kAccessDenied = 46;          ///< A write to a file opened read-only.
inline constexpr int kInvalidKeyType = 49;
inline constexpr int kOwnerAlreadySet = 50;
inline constexpr int kBadOwner = 51;
inline constexpr int kRejectLimit = 60;
inline constexpr int kIncorrectDescriptor = 62;
inline constexpr int kDeadlock = 78;
inline constexpr int kConflict = 80;  ///< The record changed since it was read.
inline constexpr int kRecordLocked = 84;
inline constexpr int kFileLocked = 85;
}  // namespace status

/// The one entry. `dataLength` is in: the buffer's length, out: the length returned. The key buffer holds the key's
/// value, or for open and create the file's full path (a stored path, cp866). The result is a status.
///
/// Reads fill the key buffer with the key of the record reached. A record longer than the buffer gives 22: the buffer
/// holds its beginning, `dataLength` stays the buffer's length and the position block stands on that record, so that
/// get position and get direct read it whole. Next and previous go on from a deleted record's place. Update and
/// delete work on the record last read, and give 80 when another position block changed it since.
/// Any thread may call; position blocks are not shared between threads.
[[nodiscard]] int BTRCALL(int operation, PositionBlock& position, void* data, std::uint32_t& dataLength, void* key,
                          std::uint8_t keyLength, std::int8_t keyNumber);

}  // namespace records
