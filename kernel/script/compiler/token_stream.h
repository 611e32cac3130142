#pragma once

#include "kernel/script/compiler/qol_lexic.h"
#include "kernel/script/messages.h"

#include <vector>

namespace core {

/// Ends a compilation once its error has been reported. It never leaves Translator::compile.
struct CompilationFailed {};

[[noreturn]] void failCompilation(QolMessage message, std::string_view text = {});
[[noreturn]] void failAt(const Lex& item, QolMessage message, std::string_view first = {},
                         std::string_view second = {});

/// The items of a source and of the files that it includes, one read ahead. A lexical error fails the compilation.
class TokenStream {
public:
    /// Goes on in this text until leaveFile().
    void enterFile(std::string_view name, std::string text);

    /// Goes back to the including file; false when there is none.
    bool leaveFile();
    [[nodiscard]] std::size_t fileDepth() const { return scanners_.size(); }

    [[nodiscard]] const Lex& current() const { return current_; }
    [[nodiscard]] bool atEnd() const { return current_.kind == LexKind::End; }
    [[nodiscard]] bool at(int symbol) const { return current_.isSymbol(symbol); }
    [[nodiscard]] bool at(qol::Keyword keyword) const { return current_.isKeyword(static_cast<int>(keyword)); }

    Lex take();

    /// Takes the symbol or keyword if it is there.
    bool accept(auto wanted)
    {
        const bool found = at(wanted);
        if (found)
            take();
        return found;
    }

    // These fail the compilation when something else is there.
    void expect(char symbol);
    Lex expect(LexKind kind);

    /// Blames the current item, or the end of the input when there is none.
    [[noreturn]] void unexpected(QolMessage message = QolMessage::Syntax, std::string_view text = {}) const;

private:
    void read();

    std::vector<QOL_Lexic> scanners_;
    Lex current_;
};

}  // namespace core
