#pragma once

#include "kernel/script/compiler/compilation.h"

namespace core {

/// Compiles the declaration or the definition of one function.
class FunctionParser {
public:
    /// The result type and the name have been taken. The heading opens the level.
    FunctionParser(Compilation& compilation, QolType result, Lex name, std::int16_t level);

    /// From the opening bracket on.
    void compile();

private:
    struct Parameter {
        QolType type;
        std::optional<Lex> name;
    };

    void parameter();
    void suffix();
    void declaration();
    void definition();
    v_def& enter();

    Compilation& compilation_;
    TokenStream& tokens_;
    const Lex name_;
    v_def heading_;
    std::vector<Parameter> parameters_;
};

}  // namespace core
