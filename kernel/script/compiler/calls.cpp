#include "kernel/script/compiler/expression_parser.h"

namespace core {

ExpressionParser::Operand ExpressionParser::call(const Lex& name)
{
    const v_def& function = callable(compilation_.lookUp(name), name);
    if (function.type != qol::kVoid)
        code_.emitSlot(function.type);
    code_.emit(OpCode::START_ARGS);
    finishCall(function, name, 0);
    return {function.type, Operand::Kind::Call};
}

ExpressionParser::Operand ExpressionParser::ownCalls(Operand object, const Lex& start)
{
    while (tokens_.accept('.')) {
        requireValue(object, start);
        object = ownCall(object, start);
    }
    return object;
}

ExpressionParser::Operand ExpressionParser::ownCall(const Operand& object, const Lex& start)
{
    const Lex name = tokens_.expect(LexKind::Name);
    const std::string typeName = compilation_.getTypeName(object.type);
    const v_def* entry = typeName.empty() ? nullptr : compilation_.names.find(makeOwnName(name.text, typeName));
    if (!entry)
        entry = compilation_.names.find(makeOwnName(name.text, qol::keywordOf(qol::kAny)));
    if (!entry)
        failAt(name, QolMessage::UnknownOwnFunction, name.text, typeName);
    const v_def& function = callable(*entry, name);

    if (!function.parameters.empty() && (function.parameters.front() & qol::kReference)) {
        if (!object.isReferable())
            failAt(start, QolMessage::NoReference);
        if (object.kind == Operand::Kind::Variable)
            code_.loadByReference(object.load);
    }

    // The object is on the stack already, so a result slot, even a dummy one, goes in under it.
    const bool isVoid = function.type == qol::kVoid;
    code_.emit(OpCode::START_ARGS);
    code_.emitSlot(isVoid ? QolType{qol::kInt} : function.type);
    code_.emit(OpCode::SWAP);
    finishCall(function, name, 1);
    if (isVoid)
        code_.emit(OpCode::POP_NUM, 1);
    return {function.type, Operand::Kind::Call};
}

const v_def& ExpressionParser::callable(const v_def& entry, const Lex& name) const
{
    if (!entry.is(v_def::kFunction))
        failAt(name, QolMessage::NotAFunction, name.text);

    // The code that sets up the globals has no addresses to return to.
    if (!compilation_.function && !entry.is(v_def::kLibrary))
        failAt(name, QolMessage::Syntax);
    return entry;
}

/// Compiles the arguments in brackets, after those pushed already, and the call.
void ExpressionParser::finishCall(const v_def& function, const Lex& name, std::size_t pushed)
{
    tokens_.expect('(');
    if (!tokens_.at(')')) {
        do
            argument(function, name, pushed++);
        while (tokens_.accept(','));
    }
    tokens_.expect(')');

    const std::size_t fixed = function.parameters.size();
    if (function.is(v_def::kVariadic) ? pushed < fixed + function.requiredVarArgs : pushed != fixed)
        failAt(name, QolMessage::ArgumentCount);

    code_.emitCall(function);
    if (pushed > 0)
        code_.emit(OpCode::POP_NUM, static_cast<std::int32_t>(pushed));
    code_.emit(OpCode::END_ARGS);
}

void ExpressionParser::argument(const v_def& function, const Lex& name, std::size_t position)
{
    if (position >= function.parameters.size()) {
        value();
        if (!function.is(v_def::kVariadic))
            failAt(name, QolMessage::ArgumentCount);
        return;
    }

    const Lex start = tokens_.current();
    const QolType parameter = function.parameters[position];
    const bool byReference = (parameter & qol::kReference) != 0;
    const Operand operand = byReference ? postfix(Load::Reference) : expression(Load::Copy);
    const bool passesAsConstant = (parameter & qol::kConst) && operand.kind != Operand::Kind::Computed;
    if (byReference && !operand.isReferable() && !passesAsConstant)
        failAt(start, QolMessage::NoReference);

    if (!function.is(v_def::kVariadic))
        resultType(parameter, '=', operand.type, start);
    if (operand.type == qol::kListElement)
        failAt(start, QolMessage::TypeMismatch);

    const QolType base = qol::baseOf(parameter);
    if (base != qol::kAny && !((parameter | operand.type) & qol::kReference) && base != qol::baseOf(operand.type))
        code_.emit({.code = OpCode::SET_TYPE, .byte = static_cast<std::uint8_t>(parameter)});
}

}  // namespace core
