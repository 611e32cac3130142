/*
 * Hands the parsers one item at a time, read ahead into current_, from a stack of scanners whose
 * top is the file being read. The end of an included file stays visible until leaveFile() is
 * called, so a construct cannot run from one file into the next. A failure is reported first and
 * then thrown as CompilationFailed.
 */
#include "kernel/script/compiler/token_stream.h"

namespace core {

void failCompilation(QolMessage message, std::string_view text)
{
    reportError(message, text);
    throw CompilationFailed();
}

void failAt(const Lex& item, QolMessage message, std::string_view first, std::string_view second)
{
    reportErrorAt({item.file, item.line, item.column}, message, first, second);
    throw CompilationFailed();
}

void TokenStream::enterFile(std::string_view name, std::string text)
{
    scanners_.emplace_back().openText(name, std::move(text));
    // Replaces the current item, so an include directive is dropped without take(), and
    // leaveFile() goes on after its line.
    read();
}

bool TokenStream::leaveFile()
{
    scanners_.pop_back();
    if (!scanners_.empty())
        read();
    return !scanners_.empty();
}

Lex TokenStream::take()
{
    Lex item = std::move(current_);
    read();
    return item;
}

void TokenStream::expect(char symbol)
{
    if (!accept(symbol))
        failAt(current_, QolMessage::MissingSymbol, {&symbol, 1});
}

Lex TokenStream::expect(LexKind kind)
{
    if (current_.kind != kind)
        unexpected();
    return take();
}

void TokenStream::unexpected(QolMessage message, std::string_view text) const
{
    if (atEnd())
        failCompilation(QolMessage::UnexpectedEnd);
    failAt(current_, message, text);
}

void TokenStream::read()
{
    current_ = scanners_.back().get();
    // failAt() does not return, so no case runs into the next.
    switch (current_.error()) {
    case LexError::UnknownCharacter:
        failAt(current_, QolMessage::BadCharacter);
    case LexError::MalformedNumber:
        failAt(current_, QolMessage::BadConstant);
    case LexError::NumberTooLarge:
        failAt(current_, QolMessage::ConstantTooLarge);
    case LexError::UnknownDirective:
        failAt(current_, QolMessage::UnknownDirective);
    case LexError::None:
        if (current_.kind == LexKind::Number && current_.code == 0)
            failAt(current_, QolMessage::BadConstant);
    }
}

}  // namespace core
