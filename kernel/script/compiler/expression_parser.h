#pragma once

#include "kernel/script/compiler/compilation.h"

namespace core {

/// Compiles expressions into code that leaves their value on the stack.
class ExpressionParser {
public:
    explicit ExpressionParser(Compilation& compilation)
        : compilation_(compilation), tokens_(compilation.tokens), code_(compilation.code)
    {}

    /// An expression of any type.
    void value();

    /// An expression that can be assigned to the type.
    void valueFor(QolType target);

    /// A reference variable needs its very type; a function's result, one that can be assigned to it.
    enum class Fit { Exact, Assignable };

    /// A reference to a variable of the type.
    void referenceFor(QolType target, Fit fit);

    /// A call, or a chain of own functions, whose first name has been taken. Its result is dropped.
    void callStatement(const Lex& name);

private:
    /// Whether variables are pushed as copies or as references.
    enum class Load { Copy, Reference };

    enum class Precedence { Or, And, Comparison, Sum, Product, Bits, Unary };

    struct Operand {
        enum class Kind { Computed, Constant, Variable, Call };

        QolType type = qol::kVoid;
        Kind kind = Kind::Computed;
        std::size_t load = 0;  ///< The instruction that pushes a variable.

        [[nodiscard]] bool isReferable() const
        {
            return kind == Kind::Variable || (kind == Kind::Call && (type & qol::kReference));
        }
    };

    [[nodiscard]] static std::optional<Precedence> precedenceOf(const Lex& item);
    static QolType resultType(QolType left, int operation, QolType right, const Lex& rightStart);
    static void requireValue(const Operand& operand, const Lex& start);

    Operand expression(Load load, Precedence level = Precedence::Or);
    Operand unary(Load load);
    Operand postfix(Load load);
    Operand primary(Load load);
    Operand named(const Lex& name, Load load);
    Operand element(const Lex& name, Load load);
    Operand rangeOf();
    Operand typeOf();
    const v_def& variable(const Lex& name);

    // In calls.cpp.
    Operand call(const Lex& name);
    Operand ownCalls(Operand object, const Lex& start);
    Operand ownCall(const Operand& object, const Lex& start);
    const v_def& callable(const v_def& entry, const Lex& name) const;
    void finishCall(const v_def& function, const Lex& name, std::size_t pushed);
    void argument(const v_def& function, const Lex& name, std::size_t position);

    Compilation& compilation_;
    TokenStream& tokens_;
    Assembler& code_;
};

}  // namespace core
