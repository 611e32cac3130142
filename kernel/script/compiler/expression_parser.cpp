#include "kernel/script/compiler/expression_parser.h"

namespace core {
namespace {

bool isOpenType(QolType type)
{
    return qol::baseOf(type) == qol::kAny || qol::baseOf(type) == qol::kListElement;
}

}  // namespace

void ExpressionParser::value()
{
    expression(Load::Copy);
}

void ExpressionParser::valueFor(QolType target)
{
    const Lex start = tokens_.current();
    resultType(target, '=', expression(Load::Copy).type, start);
}

void ExpressionParser::referenceFor(QolType target, Fit fit)
{
    const Lex start = tokens_.current();
    const Operand operand = postfix(Load::Reference);
    if (!operand.isReferable())
        failAt(start, QolMessage::NoReference);
    const bool typed = !isOpenType(target) && !isOpenType(operand.type);
    if (fit == Fit::Exact && typed && qol::baseOf(target) != qol::baseOf(operand.type))
        failAt(start, QolMessage::ReferenceMismatch);
    resultType(target, '=', operand.type, start);
}

void ExpressionParser::callStatement(const Lex& name)
{
    if (ownCalls(named(name, Load::Copy), name).type != qol::kVoid)
        code_.emit(OpCode::POP_NUM, 1);
}

std::optional<ExpressionParser::Precedence> ExpressionParser::precedenceOf(const Lex& item)
{
    if (item.kind != LexKind::Symbol)
        return std::nullopt;
    switch (item.code) {
    case qol::kOr:
        return Precedence::Or;
    case qol::kAnd:
        return Precedence::And;
    case qol::kEqual:
    case qol::kNotEqual:
    case qol::kGreaterOrEqual:
    case qol::kLessOrEqual:
    case '<':
    case '>':
        return Precedence::Comparison;
    case '+':
    case '-':
        return Precedence::Sum;
    case '*':
    case '/':
    case '%':
        return Precedence::Product;
    case '&':
    case '|':
    case '^':
        return Precedence::Bits;
    default:
        return std::nullopt;
    }
}

QolType ExpressionParser::resultType(QolType left, int operation, QolType right, const Lex& rightStart)
{
    // What shows its type only at run time can be assigned, and nothing else.
    if (operation == '=' && (isOpenType(left) || isOpenType(right)))
        return isOpenType(left) ? right : left;
    const auto type = getOperType(left, operation, right);
    if (!type)
        failAt(rightStart, QolMessage::TypeMismatch);
    return *type;
}

/// A void function pushes nothing, so whoever took its value would take a local variable off the stack.
void ExpressionParser::requireValue(const Operand& operand, const Lex& start)
{
    if (operand.kind == Operand::Kind::Call && operand.type == qol::kVoid)
        failAt(start, QolMessage::TypeMismatch);
}

ExpressionParser::Operand ExpressionParser::expression(Load load, Precedence level)
{
    if (level == Precedence::Unary)
        return unary(load);

    const Precedence tighter{static_cast<int>(level) + 1};
    Operand left = expression(load, tighter);
    std::optional<Assembler::Label> chainEnd;
    while (precedenceOf(tokens_.current()) == level) {
        if (level <= Precedence::And) {
            // The code that sets up the globals has no addresses to jump to.
            if (!compilation_.function)
                tokens_.unexpected();
            if (!chainEnd)
                chainEnd = code_.newLabel();
            code_.emitJump(OpCode::CGOTO, *chainEnd, level == Precedence::Or);
        }
        const int operation = tokens_.take().code;
        const Lex start = tokens_.current();
        left = {resultType(left.type, operation, expression(load, tighter).type, start)};
        if (!chainEnd)
            code_.emit(opCodeOf(operation));
    }
    if (chainEnd)
        code_.place(*chainEnd);
    return left;
}

ExpressionParser::Operand ExpressionParser::unary(Load load)
{
    if (tokens_.accept('!')) {
        postfix(load);
        code_.emit(OpCode::NOT);
        return {qol::kInt};
    }
    if (!tokens_.accept('-'))
        return postfix(load);

    const Lex start = tokens_.current();
    const QolType type = postfix(load).type;
    if (!qol::isNumeric(qol::baseOf(type)))
        failAt(start, QolMessage::TypeMismatch);
    code_.emit(OpCode::MINUS);
    return {type};
}

ExpressionParser::Operand ExpressionParser::postfix(Load load)
{
    const Compilation::Nesting nesting(compilation_);
    const Lex start = tokens_.current();
    const Operand operand = ownCalls(primary(load), start);
    requireValue(operand, start);
    return operand;
}

ExpressionParser::Operand ExpressionParser::primary(Load load)
{
    if (tokens_.accept('(')) {
        const Operand operand = expression(load);
        tokens_.expect(')');
        return operand;
    }
    if (tokens_.accept(qol::Keyword::RangeOf))
        return rangeOf();
    if (tokens_.accept(qol::Keyword::TypeOf))
        return typeOf();

    switch (tokens_.current().kind) {
    case LexKind::Name:
        return named(tokens_.take(), load);
    case LexKind::Number:
    case LexKind::String: {
        const Lex literal = tokens_.take();
        const auto type = static_cast<QolType>(literal.code | qol::kConst);
        code_.emitValue(literal.kind == LexKind::String ? type : literal.code, literal.text);
        return {type, Operand::Kind::Constant};
    }
    case LexKind::Keyword:
        tokens_.unexpected();
    default:
        tokens_.unexpected(QolMessage::BadExpression);
    }
}

ExpressionParser::Operand ExpressionParser::named(const Lex& name, Load load)
{
    if (tokens_.at('('))
        return call(name);
    if (tokens_.at('['))
        return element(name, load);

    const v_def& entry = compilation_.lookUp(name);
    const bool isConstant = (entry.type & qol::kConst) != 0;
    if ((!entry.is(v_def::kVariable) && !isConstant) || qol::baseOf(entry.type) == qol::kVarList)
        failAt(name, QolMessage::NotAValue, name.text);
    if (isConstant && !entry.is(v_def::kInitialised))
        failAt(name, QolMessage::ConstantWithoutValue);
    return {entry.type, isConstant ? Operand::Kind::Constant : Operand::Kind::Variable,
            code_.emit(load == Load::Copy ? OpCode::PUSH_ADDR : OpCode::PUSH_PTR, entry.address)};
}

ExpressionParser::Operand ExpressionParser::element(const Lex& name, Load load)
{
    const v_def& entry = variable(name);
    const bool isList = qol::baseOf(entry.type) == qol::kVarList;
    if (!isList && !(entry.type & qol::kArray))
        failAt(name, QolMessage::Syntax);

    tokens_.expect('[');
    valueFor(qol::kInt);
    tokens_.expect(']');
    if (isList && load == Load::Reference)
        failAt(name, QolMessage::NoReference);
    return {static_cast<QolType>(isList ? qol::kListElement : entry.type & ~qol::kArray), Operand::Kind::Variable,
            code_.emit(load == Load::Copy ? OpCode::PUSH_ADDR_OFF : OpCode::PUSH_PTR_OFF, entry.address)};
}

ExpressionParser::Operand ExpressionParser::rangeOf()
{
    tokens_.expect('(');
    const v_def& entry = variable(tokens_.expect(LexKind::Name));
    tokens_.expect(')');

    if (qol::baseOf(entry.type) != qol::kVarList) {
        code_.emitValue(qol::kInt, "1");
        return {qol::kInt};
    }
    code_.emit(OpCode::PUSH_COUNT);
    if (const std::size_t fixed = compilation_.function->parameters.size(); fixed > 0) {
        code_.emitValue(qol::kInt, std::to_string(fixed));
        code_.emit(OpCode::SUB);
    }
    return {qol::kInt};
}

ExpressionParser::Operand ExpressionParser::typeOf()
{
    tokens_.expect('(');
    auto type = compilation_.typeAhead(Compilation::kAllTypes);
    if (type)
        tokens_.take();
    else
        type = compilation_.lookUp(tokens_.expect(LexKind::Name)).type;
    tokens_.expect(')');
    code_.emitValue(qol::kInt, std::to_string(static_cast<std::int16_t>(*type & ~qol::kReference)));
    return {qol::kInt};
}

const v_def& ExpressionParser::variable(const Lex& name)
{
    const v_def& entry = compilation_.lookUp(name);
    if (!entry.is(v_def::kVariable))
        failAt(name, QolMessage::BadAssignment);
    return entry;
}

}  // namespace core
