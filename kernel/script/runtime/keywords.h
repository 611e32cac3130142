#pragma once

#include <string_view>

namespace core::qol {

/// The index of a type's keyword is the type's code, hence the two gaps.
inline constexpr std::string_view kKeywords[] = {
    "const",    "type", "if",  "else",     "for",     "while",  "do",    "goto",    "return", "break",  "continue",
    "void",     "char", "int", "unsigned", "long",    "float",  "money", "date",    "time",   "string", "pointer",
    "var_list", "",     "",    "any",      "rangeof", "typeof", "own",   "initial", "final"};

enum class Keyword {
    Const = 0,
    Type,
    If,
    Else,
    For,
    While,
    Do,
    Goto,
    Return,
    Break,
    Continue,
    RangeOf = 26,
    TypeOf,
    Own,
    Initial,
    Final,
};

}  // namespace core::qol
