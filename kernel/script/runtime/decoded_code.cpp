#include "kernel/script/runtime/decoded_code.h"

namespace core {

DecodedCode::DecodedCode(const ProgramImage& image) : image_(image), steps_{{OpCode::INVALID}}
{
    const auto initialisation = image.code.read(ProgramCode::Section::Initialisation);
    const auto functions = image.code.read(ProgramCode::Section::Functions);

    stepAtPosition_.assign(functions.back().position + 1, kInvalidStep);
    for (auto step = static_cast<int>(kInitialisationStep + initialisation.size()); const auto& located : functions)
        stepAtPosition_[located.position] = step++;

    for (const auto* section : {&initialisation, &functions}) {
        for (const auto& located : *section)
            steps_.push_back(decode(located.instruction));
    }
}

int DecodedCode::stepAt(CodeAddress address) const
{
    const auto position = image_.code.positionOf(address);
    return position ? stepAtPosition_[*position] : kInvalidStep;
}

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
    case Operands::Target:
    case Operands::TruthAndTarget:
        step.number = stepAt(instruction.number);
        break;
    case Operands::NameIndex:
        if (instruction.number >= std::ssize(image_.names.entries()))
            step.code = OpCode::INVALID;
        break;
    case Operands::Type:
    case Operands::Count:
    case Operands::StackAddress:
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
