#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace core {

enum class LexKind {
    End = 0,        ///< The end of the input, or an error: the code is a LexError.
    Symbol = 1,     ///< The code is the character, the table index of a two-character symbol, or kCommentEnd.
    Number = 2,     ///< Or a character constant. The code is its type; 0 for an unclosed character constant.
    Name = 3,       ///< The code is 0.
    String = 4,     ///< The code is the string type.
    Keyword = 5,    ///< The code is its index.
    Directive = 6,  ///< The code is its index, the text the rest of the line.
};

enum class LexError { None = 0, UnknownCharacter = 1, MalformedNumber = 2, NumberTooLarge = 3, UnknownDirective = 4 };

/// One item of a source text.
struct Lex {
    static constexpr int kCommentEnd = -1;

    LexKind kind = LexKind::End;
    int code = 0;
    std::string text;  ///< Hexadecimal numbers and character constants come in decimal.
    std::size_t pos = 0;
    int line = 0;
    int column = 0;
    std::string file;

    [[nodiscard]] bool isSymbol(int symbol) const { return kind == LexKind::Symbol && code == symbol; }
    [[nodiscard]] bool isKeyword(int index) const { return kind == LexKind::Keyword && code == index; }
    [[nodiscard]] LexError error() const { return kind == LexKind::End ? LexError{code} : LexError::None; }
};

/// What tells one language from another. It only views its tables, so keep them static.
struct LexicRules {
    /// Symbols, column by column, tried in order. A blank second character marks a symbol of one.
    std::string_view firstCharacters;
    std::string_view secondCharacters;
    std::span<const std::string_view> keywords;
    std::span<const std::string_view> directives;

    /// When false, names come in lower case.
    bool caseSensitive = true;

    // The codes that constants get.
    int characterType = 0;
    int intType = 1;
    int longType = 3;
    int floatType = 4;
    int stringType = 5;
};

/// The scanner of the kernel's languages: C-like constants, line comments and nesting block comments, in cp866.
class Lexic {
public:
    explicit Lexic(const LexicRules& rules = {}) : rules_(rules) {}
    virtual ~Lexic() = default;

    /// False when the file cannot be read.
    [[nodiscard]] bool open(std::string_view fileName);

    /// Scans a text that is in memory already; its items carry the name.
    void openText(std::string_view fileName, std::string text);
    void close();

    /// The next item. After the end or an error, that item again.
    Lex get();

    /// Goes back, so that get() gives an earlier item again.
    void set(const Lex& item);

    [[nodiscard]] int getLine() const { return line_; }

    /// '_', or a Latin or Cyrillic letter.
    [[nodiscard]] static bool islit(int character);

private:
    static constexpr int kEndOfInput = -1;

    void advance();
    bool skip(int character);
    [[nodiscard]] int peek() const;
    void skipSpace();
    std::string takeLine();

    Lex scanItem();
    bool scanSymbol(Lex& item);
    void scanCharacter(Lex& item);
    void scanString(Lex& item);
    void scanNumber(Lex& item);
    void scanName(Lex& item);
    void scanDirective(Lex& item);

    LexicRules rules_;
    std::string fileName_;
    std::string source_;
    std::size_t next_ = 0;  // the offset after the current character
    int character_ = kEndOfInput;
    int line_ = 1;
    int column_ = 0;
    Lex last_;  // the end or the error, once stopped
    bool stopped_ = true;
};

/// Hears the new line number whenever any scanner passes a line end. Null removes it.
void setLineLexFunc(std::function<void(std::int16_t line)> hook);

/// Hears the name of each unit, though not of its included files, that a compiler reports as opened.
void setOpenLexFunc(std::function<void(std::string_view fileName)> hook);
void reportUnitOpened(std::string_view fileName);

}  // namespace core
