#pragma once

#include "tools/stencilc/script_error.h"

#include <cstdint>
#include <functional>

namespace stencilc {

enum class Keyword {
    // After "#".
    Entry,
    Head,
    Line,
    Table,
    Tail,
    Virtual,
    Text,
    End,

    Format,
    String,
    Width,
    Lines,
    Next,
    PageLine,
    On,
    Off,
    Unlimited,
    Name,
    Version,
    Paging,
    Up,
    Down,
    First,
    None,
};

struct Word {
    std::string text;
    Keyword keyword = Keyword::None;
};

/// Reads a report script as a DOS text. Whatever fails throws a ScriptError, and so does looking beyond the end.
class Scanner {
public:
    explicit Scanner(std::string_view source);

    [[nodiscard]] char peek() const;
    char take();

    /// Takes the very next character if it is that one.
    bool accept(char character);

    [[nodiscard]] bool atBlank() const;
    [[nodiscard]] bool atLineStart() const { return position_ == 0 || source_[position_ - 1] == '\n'; }
    [[nodiscard]] int line() const { return line_; }
    void skipLine();

    // All of these skip blanks first.

    char peekToken();
    bool acceptToken(char character);
    void expect(char character);
    [[nodiscard]] bool atWord();
    Word word();
    std::uint16_t number();

    /// Adjacent quoted texts, joined. `field` reads what follows a single "@" and gives the bytes that stand for it.
    std::string quotedText(const std::function<std::string()>& field);

    /// "(" item, ... ")", perhaps with no items.
    void list(const std::function<void()>& item);

    void endStatement();

    /// Skips the rest of the line, which must be blank.
    void endLine();

    [[noreturn]] void fail(Fault fault, std::string_view argument = {}) const;
    void require(bool condition, Fault fault, std::string_view argument = {}) const;

private:
    std::string source_;
    std::size_t position_ = 0;
    int line_ = 1;
};

}  // namespace stencilc
