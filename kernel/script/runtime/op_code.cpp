#include "kernel/script/runtime/op_code.h"

#include "kernel/script/runtime/qol_type.h"

#include <algorithm>
#include <array>

namespace core {
namespace {

constexpr auto kOpCodes = [] {
    using enum OpCode;
    using enum Operands;
    constexpr std::pair<OpCode, OpCodeInfo> known[] = {
        {NOP, {"NOP"}},
        {PUSH_VALUE, {"PUSH_VALUE", TypeAndText}},
        {PUSH_ADDR, {"PUSH_ADDR", StackAddress}},
        {POP_ADDR, {"POP_ADDR", StackAddress}},
        {POP_NUM, {"POP_NUM", Count}},
        {GOTO, {"GOTO", Target}},
        {FGOTO, {"FGOTO", Target}},
        {START_ARGS, {"START_ARGS"}},
        {END_ARGS, {"END_ARGS"}},
        {START_LOCAL, {"START_LOCAL"}},
        {END_LOCAL, {"END_LOCAL"}},
        {CALL_FUNC, {"CALL_FUNC", Target}},
        {CALL_SYS, {"CALL_SYS", NameIndex}},
        {RETURN, {"RETURN"}},
        {PUSH_COUNT, {"PUSH_COUNT"}},
        {PUSH_ADDR_OFF, {"PUSH_ADDR_OFF", StackAddress}},
        {POP_ADDR_OFF, {"POP_ADDR_OFF", StackAddress}},
        {SWAP, {"SWAP"}},
        {PUSH_PTR, {"PUSH_PTR", StackAddress}},
        {POP_PTR, {"POP_PTR", StackAddress}},
        {SET_TYPE, {"SET_TYPE", Type}},
        {PUSH_PTR_OFF, {"PUSH_PTR_OFF", StackAddress}},
        {POP_PTR_OFF, {"POP_PTR_OFF", StackAddress}},
        {ADD, {"ADD", None, '+'}},
        {SUB, {"SUB", None, '-'}},
        {MUL, {"MUL", None, '*'}},
        {DIV, {"DIV", None, '/'}},
        {MOD, {"MOD", None, '%'}},
        {CGOTO, {"CGOTO", TruthAndTarget}},
        {EQ, {"EQ", None, qol::kEqual}},
        {NE, {"NE", None, qol::kNotEqual}},
        {GE, {"GE", None, qol::kGreaterOrEqual}},
        {LE, {"LE", None, qol::kLessOrEqual}},
        {GR, {"GR", None, '>'}},
        {LS, {"LS", None, '<'}},
        {LAND, {"LAND", None, '&'}},
        {LOR, {"LOR", None, '|'}},
        {LXOR, {"LXOR", None, '^'}},
        {MINUS, {"MINUS"}},
        {NOT, {"NOT"}},
    };
    std::array<OpCodeInfo, 256> table;
    table.fill({});
    for (const auto& [code, info] : known)
        table[static_cast<std::size_t>(code)] = info;
    return table;
}();

}  // namespace

const OpCodeInfo& infoOf(OpCode code)
{
    return kOpCodes[static_cast<std::size_t>(code)];
}

OpCode opCodeOf(int operation)
{
    return static_cast<OpCode>(std::ranges::find(kOpCodes, operation, &OpCodeInfo::operation) - kOpCodes.begin());
}

}  // namespace core
