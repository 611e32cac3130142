#include "kernel/script/compiler/body_parser.h"

namespace core {
namespace {

using qol::Keyword;

constexpr stackAddr kResultAddress{ProgramStack::kResultSlot, stackAddr::kArgs};

}  // namespace

BodyParser::BodyParser(Compilation& compilation)
    : compilation_(compilation), tokens_(compilation.tokens), code_(compilation.code), expressions_(compilation),
      locals_(compilation, stackAddr::kLocal), end_(code_.newLabel())
{}

void BodyParser::body()
{
    code_.emit(OpCode::START_LOCAL);
    while (!tokens_.at('}')) {
        if (tokens_.atEnd())
            tokens_.expect('}');
        statement();
    }
    code_.place(end_);
    code_.emit(OpCode::POP_NUM, 0);
    code_.emit(OpCode::END_LOCAL);
    code_.emit(OpCode::RETURN);

    requirePlacedLabels();
    if (!declarationsRunInOrder_)
        code_.hoistVariables();
}

void BodyParser::statement()
{
    const Compilation::Nesting nesting(compilation_);
    if (compilation_.typeAhead(Compilation::kWithVoid))
        localDeclaration();
    else if (tokens_.current().kind == LexKind::Name)
        namedStatement();
    else if (tokens_.accept('{'))
        compound();
    else if (!tokens_.accept(';'))
        keywordStatement();
}

void BodyParser::keywordStatement()
{
    if (tokens_.accept(Keyword::If))
        ifStatement();
    else if (tokens_.accept(Keyword::While))
        whileStatement();
    else if (tokens_.accept(Keyword::Do))
        doStatement();
    else if (tokens_.accept(Keyword::For))
        forStatement();
    else if (tokens_.accept(Keyword::Goto))
        gotoStatement();
    else if (tokens_.accept(Keyword::Return))
        returnStatement();
    else if (tokens_.at(Keyword::Break))
        loopJump(&Loop::exit);
    else if (tokens_.at(Keyword::Continue))
        loopJump(&Loop::next);
    else
        tokens_.unexpected();
}

void BodyParser::namedStatement()
{
    const Lex name = tokens_.take();
    if (tokens_.accept(':'))
        return placeLabel(name);

    if (tokens_.at('(') || tokens_.at('.'))
        expressions_.callStatement(name);
    else if (tokens_.at('=') || tokens_.at('['))
        assignment(name);
    else if (tokens_.current().kind == LexKind::Symbol || tokens_.atEnd())
        tokens_.unexpected(QolMessage::BadCharacter);
    else
        failAt(name, QolMessage::UnknownStatement);
    tokens_.expect(';');
}

/// It needs a statement: "{}" is an error.
void BodyParser::compound()
{
    do
        statement();
    while (!tokens_.at('}') && !tokens_.atEnd());
    tokens_.expect('}');
}

void BodyParser::localDeclaration()
{
    if (branchDepth_ > 0)
        declarationsRunInOrder_ = false;
    const QolType type = compilation_.takeType(Compilation::kWithVoid);
    locals_.variables(type, tokens_.expect(LexKind::Name));
}

void BodyParser::assignment(const Lex& name)
{
    const v_def& target = compilation_.lookUp(name);
    if (!target.is(v_def::kVariable) || (target.type & qol::kConst))
        failAt(name, QolMessage::BadAssignment);

    QolType type = target.type;
    const bool indexed = (type & qol::kArray) && tokens_.accept('[');
    if (indexed) {
        expressions_.value();
        tokens_.expect(']');
        type &= ~qol::kArray;
    }
    tokens_.expect('=');

    if (tokens_.at('&') && !(type & qol::kReference))
        tokens_.unexpected(QolMessage::NoReference);
    const bool binds = tokens_.accept('&');
    if (binds)
        expressions_.referenceFor(type, ExpressionParser::Fit::Exact);
    else
        expressions_.valueFor(type);

    if (indexed) {
        code_.emit(OpCode::SWAP);
        code_.emit(binds ? OpCode::POP_PTR_OFF : OpCode::POP_ADDR_OFF, target.address);
    } else {
        code_.emit(binds ? OpCode::POP_PTR : OpCode::POP_ADDR, target.address);
    }
}

void BodyParser::optionalAssignment(char follower)
{
    if (compilation_.typeAhead(Compilation::kAllTypes))
        tokens_.unexpected();
    if (!tokens_.at(follower))
        assignment(tokens_.expect(LexKind::Name));
    tokens_.expect(follower);
}

/// A statement that may run any number of times.
void BodyParser::branch()
{
    ++branchDepth_;
    statement();
    --branchDepth_;
}

void BodyParser::loopBody(Loop loop)
{
    loops_.push_back(loop);
    branch();
    loops_.pop_back();
}

void BodyParser::condition()
{
    tokens_.expect('(');
    expressions_.value();
    tokens_.expect(')');
}

/// A chain of "else if" is a loop here, so that its length does not count as nesting.
void BodyParser::ifStatement()
{
    const Label end = code_.newLabel();
    for (bool another = true; another;) {
        const Label otherwise = code_.newLabel();
        condition();
        code_.emitJump(OpCode::FGOTO, otherwise);
        branch();

        const bool hasElse = tokens_.accept(Keyword::Else);
        if (hasElse)
            code_.emitJump(OpCode::GOTO, end);
        code_.place(otherwise);
        another = hasElse && tokens_.accept(Keyword::If);
        if (hasElse && !another)
            branch();
    }
    code_.place(end);
}

void BodyParser::whileStatement()
{
    const Loop loop{code_.newLabel(), code_.newLabel()};
    code_.place(loop.next);
    condition();
    code_.emitJump(OpCode::FGOTO, loop.exit);
    loopBody(loop);
    code_.emitJump(OpCode::GOTO, loop.next);
    code_.place(loop.exit);
}

void BodyParser::doStatement()
{
    const Loop loop{code_.newLabel(), code_.newLabel()};
    const Label start = code_.newLabel();
    code_.place(start);
    loopBody(loop);
    if (!tokens_.accept(Keyword::While))
        failAt(tokens_.current(), QolMessage::MissingKeyword, "while");

    code_.place(loop.next);
    condition();
    tokens_.expect(';');
    code_.emitJump(OpCode::FGOTO, loop.exit);
    code_.emitJump(OpCode::GOTO, start);
    code_.place(loop.exit);
}

void BodyParser::forStatement()
{
    const Loop loop{code_.newLabel(), code_.newLabel()};
    const Label test = code_.newLabel();
    const Label body = code_.newLabel();
    tokens_.expect('(');
    optionalAssignment(';');

    const bool hasCondition = !tokens_.at(';');
    if (hasCondition) {
        code_.place(test);
        expressions_.value();
        code_.emitJump(OpCode::FGOTO, loop.exit);
    }
    tokens_.expect(';');
    code_.emitJump(OpCode::GOTO, body);

    code_.place(loop.next);
    optionalAssignment(')');
    if (hasCondition)
        code_.emitJump(OpCode::GOTO, test);

    code_.place(body);
    loopBody(loop);
    code_.emitJump(OpCode::GOTO, loop.next);
    code_.place(loop.exit);
}

void BodyParser::loopJump(Label Loop::*target)
{
    if (loops_.empty())
        tokens_.unexpected(QolMessage::Misuse, tokens_.current().text);
    tokens_.take();
    code_.emitJump(OpCode::GOTO, loops_.back().*target);
    tokens_.expect(';');
}

void BodyParser::gotoStatement()
{
    const Lex name = tokens_.expect(LexKind::Name);
    if (const v_def* entry = compilation_.names.find(name.text, compilation_.level); entry && !entry->is(v_def::kLabel))
        failAt(name, QolMessage::NotALabel, name.text);
    code_.emitJump(OpCode::GOTO, useLabel(name).label);
    tokens_.expect(';');
}

void BodyParser::returnStatement()
{
    const QolType result = compilation_.function->type;
    if (tokens_.at(';')) {
        if (result != qol::kVoid)
            tokens_.unexpected(QolMessage::MissingResult);
    } else if (result == qol::kVoid) {
        tokens_.unexpected(QolMessage::ValueInVoidFunction);
    } else if (result & qol::kReference) {
        expressions_.referenceFor(result, ExpressionParser::Fit::Assignable);
        code_.emit(OpCode::POP_PTR, kResultAddress.word());
    } else {
        expressions_.valueFor(result);
        code_.emit(OpCode::POP_ADDR, kResultAddress.word());
    }
    code_.emitJump(OpCode::GOTO, end_);
    tokens_.expect(';');
}

void BodyParser::placeLabel(const Lex& name)
{
    const v_def* entry = compilation_.names.find(name.text, compilation_.level);
    if (entry && (!entry->is(v_def::kLabel) || labels_.at(name.text).placed))
        failAt(name, QolMessage::Redefinition, name.text);
    NamedLabel& target = useLabel(name);
    target.placed = true;
    code_.place(target.label);
}

BodyParser::NamedLabel& BodyParser::useLabel(const Lex& name)
{
    if (!labels_.contains(name.text)) {
        compilation_.declare(name, qol::kVoid, v_def::kLabel, v_def::kNoAddress);
        labels_.emplace(name.text, NamedLabel{code_.newLabel(), locals_.slotCount()});
    }
    NamedLabel& target = labels_.at(name.text);
    if (target.localsAtFirstUse != locals_.slotCount())
        declarationsRunInOrder_ = false;
    return target;
}

void BodyParser::requirePlacedLabels() const
{
    bool complete = true;
    for (const auto& [name, target] : labels_) {
        if (!target.placed)
            reportError(QolMessage::LabelNotFound, name);
        complete &= target.placed;
    }
    if (!complete)
        throw CompilationFailed();
}

}  // namespace core
