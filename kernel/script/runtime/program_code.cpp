#include "kernel/script/runtime/program_code.h"

#include "kernel/script/runtime/byte_stream.h"

namespace core {
namespace {

constexpr std::size_t kInitialisationBytes = 31744;
constexpr std::size_t kPageBytes = 64512;

CodeAddress makeAddress(std::size_t part, std::size_t offset)
{
    return static_cast<CodeAddress>((part - 1) << 16 | offset);
}

std::size_t partOf(CodeAddress address)
{
    return (static_cast<std::uint32_t>(address) >> 16) + 1;
}

std::size_t offsetOf(CodeAddress address)
{
    return static_cast<std::uint16_t>(address);
}

Instruction readInstruction(qol::ByteReader& reader)
{
    Instruction instruction{OpCode{reader.number<std::uint8_t>()}};
    switch (infoOf(instruction.code).operands) {
    case Operands::None:
        break;
    case Operands::TypeAndText:
        instruction.byte = reader.number<std::uint8_t>();
        instruction.text = reader.text();
        break;
    case Operands::Type:
        instruction.byte = reader.number<std::uint8_t>();
        break;
    case Operands::Count:
    case Operands::NameIndex:
        instruction.number = reader.number<std::uint16_t>();
        break;
    case Operands::TruthAndTarget:
        instruction.byte = reader.number<std::uint8_t>();
        [[fallthrough]];
    case Operands::StackAddress:
    case Operands::Target:
        instruction.number = reader.number<std::int32_t>();
        break;
    }
    return reader.overrun() ? Instruction{OpCode::INVALID} : instruction;
}

}  // namespace

bool ProgramCode::add(Section section, const Instruction& instruction)
{
    // Pages break between values, and a number asks for twice its size: that fixes every address in a file.
    const auto put = [&](auto number) { return append(section, qol::bytesOf(number), 2 * sizeof number); };

    if (!put(static_cast<std::uint8_t>(instruction.code)))
        return false;
    switch (infoOf(instruction.code).operands) {
    case Operands::None:
        break;
    case Operands::TypeAndText: {
        const std::string value = qol::bytesOf(instruction.byte) + instruction.text + '\0';
        return append(section, value, value.size());
    }
    case Operands::Type:
        return put(instruction.byte);
    case Operands::Count:
    case Operands::NameIndex:
        return put(static_cast<std::uint16_t>(instruction.number));
    case Operands::TruthAndTarget:
        return put(instruction.byte) && put(instruction.number);
    case Operands::StackAddress:
    case Operands::Target:
        return put(instruction.number);
    }
    return true;
}

bool ProgramCode::append(Section section, std::string_view value, std::size_t room)
{
    if (section == Section::Initialisation) {
        if (parts_.front().size() + room >= kInitialisationBytes)
            return false;
        parts_.front() += value;
        return true;
    }
    if (parts_.back().size() + room >= kPageBytes) {
        if (parts_.size() == kMaxParts || room >= kPageBytes)
            return false;
        parts_.emplace_back();
    }
    parts_.back() += value;
    return true;
}

CodeAddress ProgramCode::getOffset() const
{
    return makeAddress(parts_.size() - 1, parts_.back().size());
}

void ProgramCode::setTarget(CodeAddress instructionEnd, CodeAddress target)
{
    parts_[partOf(instructionEnd)].replace(offsetOf(instructionEnd) - sizeof target, sizeof target,
                                           qol::bytesOf(target));
}

void ProgramCode::read(Section section, const std::function<void(const Instruction&, std::size_t)>& visit) const
{
    std::string stream;
    if (section == Section::Initialisation) {
        stream = parts_.front();
    } else {
        for (std::size_t part = 1; part < parts_.size(); ++part)
            stream += parts_[part];
    }

    for (qol::ByteReader reader(stream); reader.left() > 0;) {
        const std::size_t position = stream.size() - reader.left();
        visit(readInstruction(reader), position);
    }
    visit({OpCode::HALT}, stream.size());
}

CodeAddress ProgramCode::addressOf(std::size_t position) const
{
    std::size_t part = 1;
    while (part + 1 < parts_.size() && position >= parts_[part].size())
        position -= parts_[part++].size();
    return makeAddress(part, position);
}

std::optional<std::size_t> ProgramCode::positionOf(CodeAddress address) const
{
    const std::size_t part = partOf(address);
    std::size_t position = offsetOf(address);
    if (part >= parts_.size() || position > parts_[part].size())
        return std::nullopt;
    for (std::size_t before = 1; before < part; ++before)
        position += parts_[before].size();
    return position;
}

}  // namespace core
