#include "kernel/script/runtime/decoded_code.h"

namespace core {

DecodedCode::DecodedCode(const ProgramImage& image) : image_(image), steps_{{OpCode::INVALID}}
{
    image.code.read(ProgramCode::Section::Initialisation,
                    [this](const Instruction& instruction, std::size_t) { steps_.push_back(decode(instruction)); });
    image.code.read(ProgramCode::Section::Functions, [this](const Instruction& instruction, std::size_t position) {
        stepAtPosition_.resize(position, kInvalidStep);
        stepAtPosition_.push_back(static_cast<int>(steps_.size()));
        steps_.push_back(decode(instruction));
    });

    for (Step& step : steps_) {
        if (const Operands operands = infoOf(step.code).operands;
            operands == Operands::Target || operands == Operands::TruthAndTarget)
            step.number = stepAt(step.number);
    }
}

int DecodedCode::stepAt(CodeAddress address) const
{
    const auto position = image_.code.positionOf(address);
    return position ? stepAtPosition_[*position] : kInvalidStep;
}

/// Leaves a target as it is: the step that it names may come later.
Step DecodedCode::decode(const Instruction& instruction)
{
    if (instruction.code >= OpCode::HALT)
        return {OpCode::HALT};

    const OpCodeInfo& info = infoOf(instruction.code);
    Step step{instruction.code, instruction.byte, instruction.number};
    switch (info.operands) {
    case Operands::None:
        step.number = info.operation;
        break;
    case Operands::TypeAndText:
        step.number = static_cast<std::int32_t>(constants_.size());
        constants_.push_back(instruction.text.empty() ? emptyValueOf(qol::baseOf(instruction.byte))
                                                      : QolValue::fromText(instruction.byte, instruction.text));
        break;
    case Operands::NameIndex:
        if (instruction.number >= std::ssize(image_.names.entries()))
            step.code = OpCode::INVALID;
        break;
    case Operands::Type:
    case Operands::Count:
    case Operands::StackAddress:
    case Operands::Target:
    case Operands::TruthAndTarget:
        break;
    }
    return step;
}

QolValue emptyValueOf(QolType type)
{
    const bool isReference = (type & qol::kReference) != 0 || type == qol::kPtr;
    return isReference ? QolValue::ofNumber(qol::kPtr, -1) : QolValue::fromText(type, {});
}

}  // namespace core
