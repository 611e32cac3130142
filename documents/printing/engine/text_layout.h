#pragma once

#include "documents/printing/engine/pages.h"

#include <optional>

namespace docdesk {

/// The part of a text that goes into a field, and how far from the field's left edge it starts.
struct FieldPiece {
    QString text;
    double offset = 0;
};

/// The length up to and with the last separator among the first `count` characters; `count` when there is none.
[[nodiscard]] qsizetype FindSpec(QStringView text, qsizetype count);

/// A text that is too wide is broken after a separator, or else in the middle of its first word.
[[nodiscard]] FieldPiece fitField(const printing::Font& font, QStringView text, double width, Alignment alignment);

/// Puts the number in place of a "%d", which may have a width and a precision; "%%" is a per cent sign.
/// Nothing for a format with any other placeholder, or with a second one: it may have come from the bank.
[[nodiscard]] std::optional<QString> formatPageNumber(const QString& format, int number);

}  // namespace docdesk
