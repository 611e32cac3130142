#include "kernel/script/compiler/assembler.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace core {

std::size_t Assembler::emit(Instruction instruction)
{
    items_.push_back({std::move(instruction)});
    return items_.size() - 1;
}

void Assembler::emitValue(QolType type, std::string text)
{
    emit({.code = OpCode::PUSH_VALUE, .byte = static_cast<std::uint8_t>(type), .text = std::move(text)});
}

void Assembler::emitSlot(QolType type)
{
    emitValue(type & qol::kReference ? qol::kPtr : type & ~qol::kArray);
}

void Assembler::emitVariable(QolType type, int elements)
{
    for (; elements > 0; --elements) {
        emitSlot(type);
        items_.back().role = Role::Variable;
    }
}

void Assembler::emitCall(const v_def& function)
{
    if (function.is(v_def::kLibrary))
        emit(OpCode::CALL_SYS, function.number);
    else
        items_.push_back({.instruction = {OpCode::CALL_FUNC}, .role = Role::Call, .callee = &function});
}

void Assembler::place(Label label)
{
    items_.push_back({.role = Role::Label, .label = label});
}

void Assembler::emitJump(OpCode code, Label target, bool wantedTruth)
{
    items_.push_back({{.code = code, .byte = wantedTruth}, Role::Jump, target});
}

void Assembler::loadByReference(std::size_t place)
{
    OpCode& code = items_[place].instruction.code;
    if (code == OpCode::PUSH_ADDR)
        code = OpCode::PUSH_PTR;
    else if (code == OpCode::PUSH_ADDR_OFF)
        code = OpCode::PUSH_PTR_OFF;
}

void Assembler::hoistVariables()
{
    std::stable_partition(items_.begin() + 1, items_.end(),
                          [](const Item& item) { return item.role == Role::Variable; });
}

bool Assembler::flush(ProgramCode::Section section)
{
    std::vector<CodeAddress> labels(std::exchange(labelCount_, 0));
    std::vector<std::pair<CodeAddress, Label>> jumps;
    for (const Item& item : items_) {
        if (item.role == Role::Label)
            labels[static_cast<int>(item.label)] = code_.getOffset();
        else if (!code_.add(section, item.instruction))
            return false;

        // Only now is it known on which page the target lies.
        if (item.role == Role::Jump)
            jumps.emplace_back(code_.getOffset(), item.label);
        else if (item.role == Role::Call)
            calls_.emplace_back(code_.getOffset(), item.callee);
    }
    items_.clear();
    for (const auto& [end, label] : jumps)
        code_.setTarget(end, labels[static_cast<int>(label)]);
    return true;
}

std::vector<std::string> Assembler::link()
{
    std::vector<std::string> missing;
    std::unordered_set<const v_def*> named;
    for (const auto& [end, function] : calls_) {
        if (function->address != v_def::kNoAddress)
            code_.setTarget(end, function->address);
        else if (named.insert(function).second)
            missing.push_back(function->name);
    }
    return missing;
}

}  // namespace core
