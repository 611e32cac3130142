#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace core {

/// A type word, as program files store it: a base type, the marks below, and in the high byte the number of a
/// registered type.
using QolType = std::uint16_t;

namespace qol {

enum BaseType : QolType {
    kVoid = 11,
    kChar = 12,
    kInt = 13,
    kUnsigned = 14,
    kLong = 15,
    kFloat = 16,
    kMoney = 17,
    kDate = 18,
    kTime = 19,
    kString = 20,
    kPointer = 21,
    kVarList = 22,
    kListElement = 23,  ///< An item of a var_list, whose type shows only at run time.
    kPtr = 24,          ///< A stack element that refers to another.
    kAny = 25,
};

inline constexpr QolType kArray = 0x20;
inline constexpr QolType kConst = 0x40;
inline constexpr QolType kReference = 0x80;

/// The scanner's codes of the two-character operators. Any other operator is its own character.
enum Operator { kEqual = 0, kNotEqual = 1, kGreaterOrEqual = 2, kLessOrEqual = 3, kAnd = 4, kOr = 5 };

/// The array mark stays, so that a whole array fits no operation.
[[nodiscard]] constexpr QolType baseOf(QolType type)
{
    return type & (kConst - 1);
}

[[nodiscard]] constexpr bool isInteger(QolType base)
{
    return base >= kChar && base <= kLong;
}

[[nodiscard]] constexpr bool isNumeric(QolType base)
{
    return base >= kChar && base <= kMoney;
}

/// The keyword of a built-in type; empty for any other word.
[[nodiscard]] std::string_view keywordOf(QolType type);

}  // namespace qol

/// The base type of `left operation right`; nothing when the language has no such operation.
[[nodiscard]] std::optional<QolType> getOperType(QolType left, int operation, QolType right);

}  // namespace core
