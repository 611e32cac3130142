#pragma once

#include <cstdint>

namespace core {

/// What a table's, or the database's, last operation left behind. Users see these numbers in error messages.
enum class TableStatus : std::int16_t {
    Ok = 0,
    IoError = 2,
    AlreadyBuilt = 3,
    KeyNotFound = 4,
    DuplicateKey = 5,
    NoKeys = 6,
    NoCurrentRecord = 8,  ///< Also: the record at the position is deleted.
    EndOfTable = 9,
    FileNotFound = 12,  ///< Also: the file does not open, or the table is closed.
    RecordTooLong = 22,
    CannotCreate = 25,
    TooManySegments = 26,
    NoTransaction = 39,
    WrongRecordLength = 28,
    BadPosition = 43,
    NoIndexFile = 44,
    BadOwner = 51,     ///< Missing, or longer than 8 characters.
    RejectLimit = 60,  ///< A filtered read examined as many records as it may in one call.
    Deadlock = 78,
    Conflict = 80,
    RecordLocked = 84,
    FileLocked = 85,
    ReadOnly = 94,
    OutOfMemory = 150,
    FilterNotEncodable = 152,
    BadAccessMode = 155,
    UnknownField = 201,
    FieldExists = 202,
    NoTail = 203,
    BadKeyNumber = 205,
    BadKeySpecification = 206,
    NoSuchKey = 207,
    FilterSyntax = 208,
    NoDatabase = 300,  ///< Also: no dictionary.
    UnknownSession = 301,
    UnknownTable = 303,
    NoSession = 304,
    StructureMismatch = 305,
    WrongDictionaryVersion = 306,
};

/// Whether another user was in the way, so that trying again may help.
[[nodiscard]] constexpr bool isLockConflict(TableStatus status)
{
    using enum TableStatus;
    return status == Deadlock || status == Conflict || status == RecordLocked || status == FileLocked;
}

}  // namespace core
