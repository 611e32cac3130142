/*
 * Turns one function heading, and the body if there is one, into an entry of compilation_.names
 * and code in the Functions section. compile() gathers the parameters and the suffix into
 * heading_, and the symbol that follows decides whether declaration() or definition() finishes the
 * work. Both go through enter(), which lets a declaration and a later definition share one entry.
 * An object serves one function, since heading_ and parameters_ are not reset.
 */
#include "kernel/script/compiler/function_parser.h"

#include "kernel/script/compiler/body_parser.h"

namespace core {
namespace {

// Parameter names, the level and the address are left out, so a declaration may call a parameter a
// and the definition b.
bool isSameFunction(const v_def& first, const v_def& second)
{
    return first.type == second.type && first.flags == second.flags && first.parameters == second.parameters &&
           first.requiredVarArgs == second.requiredVarArgs;
}

}  // namespace

FunctionParser::FunctionParser(Compilation& compilation, QolType result, Lex name, std::int16_t level)
    : compilation_(compilation), tokens_(compilation.tokens),
      name_(std::move(name)), heading_{.name = name_.text, .type = result, .flags = v_def::kFunction, .level = level}
{}

void FunctionParser::compile()
{
    compilation_.level = heading_.level;
    tokens_.expect('(');
    if (!tokens_.at(')')) {
        do
            parameter();
        while (tokens_.accept(','));
    }
    tokens_.expect(')');
    suffix();

    if (tokens_.at(';'))
        declaration();
    else if (tokens_.at('{'))
        definition();
    else
        tokens_.unexpected();
    compilation_.level = 0;
    tokens_.take();
}

void FunctionParser::parameter()
{
    // A variable list must come last: once it is seen, a further parameter is a syntax error.
    if (heading_.is(v_def::kVariadic))
        tokens_.unexpected();
    const Lex start = tokens_.current();
    const QolType constness = tokens_.accept(qol::Keyword::Const) ? qol::kConst : 0;
    Parameter& added = parameters_.emplace_back();
    added.type = compilation_.takeType(Compilation::kWithParameterTypes) | constness;
    if (tokens_.current().kind == LexKind::Name)
        added.name = tokens_.take();

    if (qol::baseOf(added.type) == qol::kVarList) {
        // The list sets a flag and a minimum count, 0 when none is given, but adds no type to
        // heading_.parameters. It is still in parameters_ and so takes a slot in definition().
        heading_.flags |= v_def::kVariadic;
        heading_.requiredVarArgs = takeElementCount(tokens_).value_or(0);
    } else if (tokens_.at('[')) {
        tokens_.unexpected();
    } else if (heading_.parameters.size() == v_def::kMaxParameters) {
        failAt(start, QolMessage::Syntax);
    } else {
        heading_.parameters.push_back(added.type);
    }
}

void FunctionParser::suffix()
{
    if (tokens_.at(qol::Keyword::Own)) {
        // The first parameter's type goes into the name. A variable list alone is not enough, as
        // it leaves heading_.parameters empty.
        if (heading_.parameters.empty())
            tokens_.unexpected(QolMessage::OwnWithoutParameter);
        tokens_.take();
        heading_.name = makeOwnName(heading_.name, compilation_.getTypeName(heading_.parameters.front()));
        heading_.flags |= v_def::kMethod;
    } else if (tokens_.accept(qol::Keyword::Initial)) {
        heading_.name.insert(0, v_def::kInitialPrefix);
    } else if (tokens_.accept(qol::Keyword::Final)) {
        heading_.name.insert(0, v_def::kFinalPrefix);
    }
    // Checked after the prefix or type name has been added, because the limit applies to the
    // stored name.
    if (heading_.name.size() > v_def::kMaxName)
        failAt(name_, QolMessage::Syntax);
}

void FunctionParser::declaration()
{
    for (const Parameter& each : parameters_) {
        if (each.name)
            compilation_.requireFree(*each.name);
    }
    enter();
}

void FunctionParser::definition()
{
    // An unnamed parameter still takes its slot: with (int a, int, int b), a is in slot 0 and b in
    // slot 2.
    for (stackAddr slot{0, stackAddr::kArgs}; const Parameter& each : parameters_) {
        if (each.name)
            compilation_.declare(*each.name, each.type, v_def::kVariable | v_def::kInitialised, slot.word());
        ++slot.offset;
    }

    v_def& function = enter();
    if (function.address != v_def::kNoAddress)
        failAt(name_, QolMessage::SecondBody, function.name);
    function.address = compilation_.code.getOffset();
    // An entry made by an earlier declaration holds that heading's level, so the definition puts
    // its own there.
    function.level = heading_.level;

    tokens_.take();
    compilation_.function = &function;
    BodyParser(compilation_).body();
    compilation_.function = nullptr;
    compilation_.flush(ProgramCode::Section::Functions);
}

/// The function's entry, which an earlier heading may have made.
v_def& FunctionParser::enter()
{
    v_def* known = compilation_.names.find(heading_.name);
    if (known && !isSameFunction(*known, heading_))
        failAt(name_, QolMessage::OtherHeading, heading_.name);
    return known ? *known : compilation_.names.add(heading_);
}

}  // namespace core
