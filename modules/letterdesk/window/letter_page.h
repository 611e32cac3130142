#pragma once

// A letter's text as it is read and printed.

#include <QStringList>
#include <string_view>

namespace letterdesk {

class XLAT;

/// The translated lines, with frame characters as frames and without hidden text.
[[nodiscard]] QStringList renderLines(std::string_view text, const XLAT& table);

/// Asks for the printer and the pages, prints, and says how it ended.
void printLines(const QString& title, const QStringList& lines);

}  // namespace letterdesk
