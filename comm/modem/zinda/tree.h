#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zinda {

enum class NodeKind {
    Assignment = 0,
    If = 1,
    Block = 2,
    While = 3,
    Break = 4,
    Continue = 5,
    Declaration = 6,
    Variable = 7,
    Integer = 8,
    String = 10,
    Operator = 11,
    BuiltIn = 12,
    CallByName = 13,
};

enum class Type { Int = 0, Str = 2 };

/// Operators by their number in the table of docs/formats/zinda.md.
enum class Op {
    Plus = 0,
    Minus = 1,
    Add = 2,
    Subtract = 3,
    Multiply = 4,
    Divide = 5,
    Equal = 6,
    NotEqual = 7,
    AtLeast = 8,
    Greater = 9,
    AtMost = 10,
    Less = 11,
    And = 12,
    Or = 13,
    Not = 14,
};

enum class BuiltIn { Exit = 0, Prints = 1, Printn = 2, Send = 3, Wait = 4, DetectOn = 5, DetectOff = 6 };

struct Node {
    NodeKind kind;
    int value = 0;     ///< The declared type, an operator or a built-in.
    std::string text;  ///< A name, digits or a string's bytes.
    std::vector<std::unique_ptr<Node>> children;
};

/// The operator's text, as messages show it.
[[nodiscard]] std::string_view operatorText(Op op);
[[nodiscard]] std::string_view builtInName(BuiltIn function);

/// The messages of the language, by number. Each is shown as "ZND: " + text + extra.
enum class Message {
    UnpairedBrackets = 0,
    BadVariable = 1,
    BadFunction = 2,
    BadArgumentCount = 3,
    TypeMismatch = 4,
    StackOverflow = 5,
    NoOperands = 6,
    SyntaxError = 7,
    NoElements = 8,
    ExtraElements = 9,
    BreakOutsideLoop = 10,
    ContinueOutsideLoop = 11,
    VariableInUse = 12,
    DivisionByZero = 13,
};

using Printer = std::function<void(std::string_view cp866)>;

void report(const Printer& print, Message message, std::string_view extra = {});

struct Compiled {
    std::unique_ptr<Node> program;  ///< Only when no error was found.
    int errors = 0;
};

/// Compiles a script's bytes (cp866, lines ending in CR LF or LF, perhaps a final 0x1A). Errors are printed.
[[nodiscard]] Compiled compile(std::string_view source, const Printer& print);

}  // namespace zinda
