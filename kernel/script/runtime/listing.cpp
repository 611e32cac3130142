#include "kernel/script/runtime/listing.h"

#include "kernel/script/runtime/program_stack.h"
#include "platform/os/format_text.h"

namespace core {
namespace {

constexpr std::string_view kUnknown = "???";

std::string codeAddressText(CodeAddress address)
{
    return formatText("%04lx:%04lx ", static_cast<std::uint32_t>(address) >> 16, address & 0xFFFF);
}

std::string stackAddressText(stackAddr address)
{
    constexpr std::string_view kAreas[] = {"", "GLOBAL:", "LOCAL:", "ARGS:"};
    return formatText("%s%s%04x", address.kind < std::size(kAreas) ? kAreas[address.kind] : "",
                      address.offset < 0 ? "-" : "", std::abs(address.offset));
}

std::string typeText(QolType type)
{
    const QolType base = qol::baseOf(type);
    const std::string_view name = base == qol::kPtr ? "ptr" : qol::keywordOf(base);
    return formatText("%s%s%s ", type & qol::kConst ? "const " : "", name.empty() ? kUnknown : name,
                      type & qol::kReference ? "&" : "");
}

std::string quotedText(std::string_view text)
{
    constexpr std::string_view kSpecial = "\t\b\n\r\"\\";
    constexpr std::string_view kEscapes = "ttnr\"\\";
    std::string result = "\"";
    for (const char character : text) {
        if (const std::size_t special = kSpecial.find(character); special != std::string_view::npos)
            result += {'\\', kEscapes[special]};
        else
            result += character;
    }
    return result + "\" ";
}

std::string operandsText(const Instruction& instruction, const VarTable& names)
{
    switch (infoOf(instruction.code).operands) {
    case Operands::None:
        break;
    case Operands::TypeAndText:
        return typeText(instruction.byte) + quotedText(instruction.text);
    case Operands::Type:
        return formatText("%d ", instruction.byte);
    case Operands::Count:
        return formatText("%d ", instruction.number);
    case Operands::NameIndex:
        return quotedText(instruction.number < std::ssize(names.entries()) ? names.entries()[instruction.number].name
                                                                           : kUnknown);
    case Operands::StackAddress:
        return stackAddressText(stackAddr::fromWord(instruction.number));
    case Operands::Target:
        return codeAddressText(instruction.number);
    case Operands::TruthAndTarget:
        return formatText("%d ", instruction.byte) + codeAddressText(instruction.number);
    }
    return {};
}

std::string listSection(const ProgramImage& image, ProgramCode::Section section)
{
    std::string text;
    const bool paged = section == ProgramCode::Section::Functions;
    bool ended = false;
    image.code.read(section, [&](const Instruction& instruction, std::size_t position) {
        if (ended)
            return;
        text += '\n' + codeAddressText(paged ? image.code.addressOf(position) : static_cast<CodeAddress>(position));
        ended = instruction.code >= OpCode::HALT;
        if (!ended)
            text += formatText("%s %s", infoOf(instruction.code).name, operandsText(instruction, image.names));
    });
    return text + '\n';
}

}  // namespace

std::string listInitialisation(const ProgramImage& image)
{
    return "\n--- Init ---" + listSection(image, ProgramCode::Section::Initialisation);
}

std::string listFunctions(const ProgramImage& image, const v_def& entry)
{
    return formatText("\n--- Exec %s (%08lx) ---", entry.name, entry.address) +
           listSection(image, ProgramCode::Section::Functions);
}

}  // namespace core
