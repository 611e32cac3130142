#pragma once

#include "kernel/script/runtime/program_code.h"
#include "kernel/script/runtime/var_table.h"

namespace core {

/// Gathers the instructions of one function, or of one global declaration, while they can still be changed and moved,
/// then lays them out in the code's pages and fills in the jumps.
class Assembler {
public:
    /// Valid until the next flush.
    enum class Label : int {};

    /// Gives the instruction's place, for loadByReference.
    std::size_t emit(Instruction instruction);
    std::size_t emit(OpCode code, std::int32_t number = 0) { return emit({code, number}); }
    void emitValue(QolType type, std::string text = {});

    /// Pushes the empty value that a variable or a function's result starts with.
    void emitSlot(QolType type);
    void emitVariable(QolType type, int elements);

    /// The function may get its address later, and must stay in place until link().
    void emitCall(const v_def& function);

    [[nodiscard]] Label newLabel() { return Label{labelCount_++}; }
    void place(Label label);
    void emitJump(OpCode code, Label target, bool wantedTruth = false);

    /// Turns the load of a variable or an element into the load of a reference to it.
    void loadByReference(std::size_t place);

    /// Moves the pushes of all variables to just after the first instruction.
    void hoistVariables();

    /// Where the next function will start.
    [[nodiscard]] CodeAddress getOffset() const { return code_.getOffset(); }

    /// False when the section has no room for what was gathered.
    [[nodiscard]] bool flush(ProgramCode::Section section);

    /// Fills in the calls, and gives the names of the functions that are called but have no body.
    [[nodiscard]] std::vector<std::string> link();

    [[nodiscard]] ProgramCode takeCode() { return std::move(code_); }

private:
    enum class Role { Plain, Variable, Jump, Call, Label };

    struct Item {
        Instruction instruction;
        Role role = Role::Plain;
        Label label{};
        const v_def* callee = nullptr;
    };

    std::vector<Item> items_;
    int labelCount_ = 0;
    std::vector<std::pair<CodeAddress, const v_def*>> calls_;
    ProgramCode code_;
};

}  // namespace core
