/*
 * Cuts texts to a width and puts page numbers into their format. fitField() measures how much
 * fits, has FindSpec() move the cut back to a separator, and derives the offset from what is left
 * over. formatPageNumber() matches the whole format before it uses any part of it.
 */
#include "documents/printing/engine/text_layout.h"

#include <QRegularExpression>

namespace docdesk {

qsizetype FindSpec(QStringView text, qsizetype count)
{
    constexpr QStringView kSeparators = u" !#$%&()*+,-./:;<=>?@[\\]^{|}";
    // The separator stays in the piece: for "ab cd" and a count of 4 the result is 3.
    for (qsizetype length = count; length > 0; --length) {
        if (kSeparators.contains(text[length - 1]))
            return length;
    }
    return count;
}

FieldPiece fitField(const printing::Font& font, QStringView text, double width, Alignment alignment)
{
    const qsizetype fitting = printing::fittingLength(font, text, width);
    // A text that fits whole must bypass FindSpec(), which would cut "ab cd" to "ab ".
    FieldPiece piece{text.left(fitting < text.size() ? FindSpec(text, fitting) : fitting).toString()};
    if (alignment == Alignment::Centre || alignment == Alignment::Right) {
        const double room = width - printing::textWidth(font, piece.text);
        piece.offset = alignment == Alignment::Centre ? room / 2 : room;
    }
    return piece;
}

std::optional<QString> formatPageNumber(const QString& format, int number)
{
    static const QRegularExpression kShape(QRegularExpression::anchoredPattern(
        R"(((?:[^%]|%%)*+)(?:%(-?\d{1,2})?(?:\.(\d{1,2}))?l?([diuDU])((?:[^%]|%%)*+))?)"));
    enum Group { Head = 1, Width, Precision, Letter, Tail };

    const QRegularExpressionMatch match = kShape.match(format);
    if (!match.hasMatch())
        return std::nullopt;
    const auto literal = [&](Group group) { return match.captured(group).replace("%%", "%"); };
    if (!match.hasCaptured(Letter))
        return literal(Head);
    // For 7, "%5.3d" gives "007" with two spaces before it; a negative width puts the spaces
    // after. A missing width or precision reads as 0 and pads nothing.
    const QString digits = QString::number(number).rightJustified(match.captured(Precision).toInt(), '0');
    return literal(Head) + QString("%1").arg(digits, match.captured(Width).toInt()) + literal(Tail);
}

}  // namespace docdesk
