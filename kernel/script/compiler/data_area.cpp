#include "kernel/script/compiler/data_area.h"

#include "kernel/data/values/characters.h"
#include "kernel/script/compiler/expression_parser.h"

#include <limits>

namespace core {
namespace {

constexpr int kMaxSlots = std::numeric_limits<std::int16_t>::max();

}  // namespace

void DataArea::variables(QolType type, const Lex& firstName)
{
    TokenStream& tokens = compilation_.tokens;
    variable(type, firstName);
    while (tokens.accept(','))
        variable(type, tokens.expect(LexKind::Name));
    tokens.expect(';');
}

void DataArea::variable(QolType type, const Lex& name)
{
    TokenStream& tokens = compilation_.tokens;
    const auto arraySize = takeElementCount(tokens);
    const int elements = arraySize.value_or(1);
    v_def& entry =
        compilation_.declare(name, arraySize ? type | qol::kArray : type, v_def::kVariable, allocate(elements, name));
    compilation_.code.emitVariable(type, elements);

    if (arraySize && tokens.at('='))
        tokens.unexpected();
    if (!tokens.accept('='))
        return;
    if (type & qol::kReference) {
        ExpressionParser(compilation_).referenceFor(type, ExpressionParser::Fit::Exact);
        compilation_.code.emit(OpCode::POP_PTR, entry.address);
    } else {
        ExpressionParser(compilation_).valueFor(type);
        compilation_.code.emit(OpCode::POP_ADDR, entry.address);
    }
    entry.flags |= v_def::kInitialised;
}

/// No store follows a constant's value: it stays on the stack as the slot, in the type that it came with.
void DataArea::constants(QolType type)
{
    TokenStream& tokens = compilation_.tokens;
    do {
        const Lex name = tokens.expect(LexKind::Name);
        v_def& entry = compilation_.declare(name, type | qol::kConst, 0, allocate(1, name));
        if (!tokens.accept('='))
            tokens.unexpected(QolMessage::ConstantWithoutValue);
        ExpressionParser(compilation_).valueFor(type);
        entry.flags |= v_def::kInitialised;
    } while (tokens.accept(','));
    tokens.expect(';');
}

std::int32_t DataArea::allocate(int elements, const Lex& name)
{
    if (slotCount_ + elements > kMaxSlots)
        failAt(name, QolMessage::NoMemory);
    const stackAddr address{static_cast<std::int16_t>(slotCount_), kind_};
    slotCount_ += elements;
    return address.word();
}

std::optional<std::int16_t> takeElementCount(TokenStream& tokens)
{
    if (!tokens.accept('['))
        return std::nullopt;
    const Lex number = tokens.expect(LexKind::Number);
    const std::int32_t count = leadingNumber(number.text);
    if (count < 0 || count > kMaxSlots)
        failAt(number, QolMessage::ConstantTooLarge);
    tokens.expect(']');
    return static_cast<std::int16_t>(count);
}

}  // namespace core
