#pragma once

#include "kernel/script/compiler/assembler.h"
#include "kernel/script/compiler/token_stream.h"

namespace core {

/// What the parsers of one compilation share. Each parser starts at its first item and stops after its last.
struct Compilation {
    /// Which of the types that hold no value are allowed.
    enum TypeSet { kValueTypes = 0, kWithVoid = 1, kWithParameterTypes = 2, kAllTypes = 3 };

    /// Counts a level of brackets or statements while it lives; parsing too deep would overrun the machine's stack.
    class Nesting {
    public:
        explicit Nesting(Compilation& compilation);
        ~Nesting() { --depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        int& depth_;
    };

    /// The type that the current item names, if any.
    [[nodiscard]] std::optional<QolType> typeAhead(TypeSet allowed);

    /// Takes a type, and the '&' after it.
    QolType takeType(TypeSet allowed);

    /// Empty for a constant type.
    [[nodiscard]] std::string getTypeName(QolType type) const;

    /// The entry of a declared name.
    v_def& lookUp(const Lex& name);

    /// Fails unless the name can be declared at the current level.
    void requireFree(const Lex& name);

    /// Enters a name at the current level.
    v_def& declare(const Lex& name, QolType type, std::uint16_t flags, std::int32_t address);

    /// Lays out the code gathered so far.
    void flush(ProgramCode::Section section);

    TokenStream tokens;
    VarTable names;
    Assembler code;

    std::int16_t level = 0;           ///< The number of the current function's heading; 0 outside functions.
    const v_def* function = nullptr;  ///< The one whose body is being compiled.
    int nesting = 0;
};

/// The name under which an own function of the type is entered.
[[nodiscard]] std::string makeOwnName(std::string_view name, std::string_view typeName);

}  // namespace core
