#pragma once

#include <concepts>
#include <cstdint>

namespace core {

/// A record's place, in terms that only its own table understands.
using Position = std::int32_t;
inline constexpr Position kNoPosition = -1;

/// The values are the open flags that choose the kind.
enum class TableKind : std::uint32_t { Abstract = 0, RecordFile = 0x2000, Memory = 0x4000, Dbase = 0x8000 };

enum class OpenFlags : std::uint32_t {
    None = 0,
    ReadOnly = 0x0001,
    WriteOnly = 0x0002,  ///< Carried, without effect.
    ReadWrite = 0x0004,  ///< Likewise.
    Exclusive = 0x0008,
    CreateIfMissing = 0x0010,  ///< The dBASE kind does so anyway.
    CreateAnew = 0x0020,
    Temporary = 0x0040,
    Fixed = 0x0080,    ///< One object for all sessions.
    Private = 0x0100,  ///< One object per session.
    KeyOnly = 0x0200,
    FieldsOnly = 0x0400,
    ObeyDictionary = 0x0800,  ///< Read-only where the dictionary says so.
    LoadFromFile = 0x1000,
    Memory = 0x4000,
    Dbase = 0x8000,

    Usual = ReadWrite | CreateIfMissing,  ///< 20
};

enum class KeyFlags : std::uint16_t {
    Unique = 0,
    Duplicates = 0x0001,
    Modifiable = 0x0002,
    Segmented = 0x0010,
    Special = 0x0080,
    ExtendedType = 0x0100,
};

/// Selects fields of a table.
enum class FieldMask : std::uint16_t {
    CurrentKey = 0x01,
    Fixed = 0x02,
    VariablePresent = 0x04,
    VariableAbsent = 0x08,
    TailItems = 0x10,  ///< VariablePresent, after adding a field for each item of the tail that has none.
    Free = 0x20,

    Bound = Fixed | VariablePresent | VariableAbsent,  ///< 14
};

enum class TableState : std::uint16_t {
    None = 0,
    AddToTail = 0x01,  ///< What field() adds from the dictionary goes into the record.
    Temporary = 0x02,  ///< Closing discards the data.
};

/// What pushState() and storeState() keep.
enum class StateParts : std::uint16_t {
    None = 0,
    Key = 0x01,
    Position = 0x02,
    Callback = 0x04,
    Filter1 = 0x08,
    Filter2 = 0x10,

    All = Key | Position | Callback | Filter1 | Filter2,
};

template <class Flags, class... Known>
concept OneOf = (std::same_as<Flags, Known> || ...);

template <class Flags>
concept TableFlags = OneOf<Flags, OpenFlags, KeyFlags, FieldMask, TableState, StateParts>;

template <TableFlags Flags>
[[nodiscard]] constexpr Flags operator|(Flags left, Flags right)
{
    return Flags(static_cast<std::uint32_t>(left) | static_cast<std::uint32_t>(right));
}

template <TableFlags Flags>
[[nodiscard]] constexpr Flags without(Flags flags, Flags dropped)
{
    return Flags(static_cast<std::uint32_t>(flags) & ~static_cast<std::uint32_t>(dropped));
}

template <TableFlags Flags>
[[nodiscard]] constexpr bool hasAny(Flags flags, Flags wanted)
{
    return without(flags, wanted) != flags;
}

}  // namespace core
