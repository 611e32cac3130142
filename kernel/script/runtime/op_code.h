#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

/// The byte code; docs/formats/qlx.md says what each one does.
enum class OpCode : std::uint8_t {
    NOP = 0,
    PUSH_VALUE,
    PUSH_ADDR,
    POP_ADDR,
    POP_NUM,
    GOTO,
    FGOTO,
    START_ARGS,
    END_ARGS,
    START_LOCAL,
    END_LOCAL,
    CALL_FUNC,
    CALL_SYS,
    RETURN,
    PUSH_COUNT,
    PUSH_ADDR_OFF,
    POP_ADDR_OFF,
    SWAP,
    PUSH_PTR,
    POP_PTR,
    SET_TYPE,
    PUSH_PTR_OFF,
    POP_PTR_OFF,
    ADD = 32,
    SUB,
    MUL,
    DIV,
    MOD,
    CGOTO,
    EQ = 39,
    NE,
    GE,
    LE,
    GR,
    LS,
    LAND,
    LOR,
    LXOR,
    MINUS,
    NOT,

    /// One of the unknown codes. It also stands for an instruction that is cut short or leads nowhere.
    INVALID = 0x7F,

    /// This code and all above it end the program.
    HALT = 0x80,
};

/// What follows the code byte.
enum class Operands {
    None,
    TypeAndText,
    Type,
    Count,         ///< 16 bits.
    NameIndex,     ///< 16 bits.
    StackAddress,  ///< 32 bits.
    Target,        ///< A code address of 32 bits.
    TruthAndTarget,
};

struct OpCodeInfo {
    std::string_view name = "???";
    Operands operands = Operands::None;

    /// For the code of a binary operator, the operator as getOperType takes it.
    int operation = -1;
};

[[nodiscard]] const OpCodeInfo& infoOf(OpCode code);

/// The code of a binary operator other than && and ||.
[[nodiscard]] OpCode opCodeOf(int operation);

struct Instruction {
    OpCode code = OpCode::NOP;
    std::int32_t number = 0;  ///< The count, index, address or target.
    std::uint8_t byte = 0;    ///< The type, or the wanted truth.
    std::string text;
};

}  // namespace core
