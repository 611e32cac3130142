#pragma once

#include "kernel/script/compiler/compilation.h"
#include "kernel/script/runtime/program_stack.h"

namespace core {

/// The slots of the globals, or of one function's locals, and the declarations that take them.
class DataArea {
public:
    DataArea(Compilation& compilation, stackAddr::Kind kind) : compilation_(compilation), kind_(kind) {}

    /// The rest of a declaration of variables, whose type and first name have been taken.
    void variables(QolType type, const Lex& firstName);

    /// The rest of a declaration of constants, after its type.
    void constants(QolType type);

    [[nodiscard]] int slotCount() const { return slotCount_; }

private:
    void variable(QolType type, const Lex& name);
    std::int32_t allocate(int elements, const Lex& name);

    Compilation& compilation_;
    const stackAddr::Kind kind_;
    int slotCount_ = 0;
};

/// Takes a number in square brackets, if one follows.
std::optional<std::int16_t> takeElementCount(TokenStream& tokens);

}  // namespace core
