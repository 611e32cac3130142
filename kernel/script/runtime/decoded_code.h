#pragma once

#include "kernel/script/runtime/program_file.h"
#include "kernel/script/runtime/qol_value.h"

namespace core {

/// An instruction that is ready to run.
struct Step {
    OpCode code = OpCode::NOP;
    std::uint8_t byte = 0;

    /// As in the byte code, except: for a jump or call the index of a step, for PUSH_VALUE that of a constant, and for
    /// a binary operator its operation.
    std::int32_t number = 0;
};

/// Byte code, checked and converted once. Whatever could lead outside the code or the names has become INVALID, which
/// fails a run only when it is reached.
class DecodedCode {
public:
    static constexpr int kInvalidStep = 0;
    static constexpr int kInitialisationStep = 1;

    explicit DecodedCode(const ProgramImage& image);

    /// The last one is a HALT.
    [[nodiscard]] const std::vector<Step>& steps() const { return steps_; }
    [[nodiscard]] const QolValue& constant(int index) const { return constants_[index]; }

    /// kInvalidStep unless an instruction starts at the address.
    [[nodiscard]] int stepAt(CodeAddress address) const;

private:
    Step decode(const Instruction& instruction);

    const ProgramImage& image_;
    std::vector<Step> steps_;
    std::vector<QolValue> constants_;
    std::vector<int> stepAtPosition_;
};

/// What a variable of the type holds at first. A reference names no element.
[[nodiscard]] QolValue emptyValueOf(QolType type);

}  // namespace core
