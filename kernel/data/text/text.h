#pragma once

// Small operations on single-byte texts. Each returns its result and leaves its argument alone.

#include <string>
#include <string_view>

namespace core {

// Only the Latin letters change.
[[nodiscard]] std::string strLower(std::string_view text);
[[nodiscard]] std::string strUpper(std::string_view text);

/// Every `from` replaced by `to`.
[[nodiscard]] std::string parseSymbol(std::string_view text, char from, char to);

// Only blanks are stripped.
[[nodiscard]] std::string stripLeft(std::string_view text);
[[nodiscard]] std::string stripRight(std::string_view text);

/// Whether it holds anything but blanks.
[[nodiscard]] bool notEmpty(std::string_view text);

/// Only the letters, digits and '_' of a cp866 text, in upper case.
[[nodiscard]] std::string getStripStr(std::string_view text);

/// Without the CRs and LFs at its end.
[[nodiscard]] std::string delLineEnd(std::string_view text);

/// Without any CR or LF.
[[nodiscard]] std::string removeCRLF(std::string_view text);

/// Without the backquotes and what stands between them.
[[nodiscard]] std::string withoutHiddenText(std::string_view text);

/// The first `length` characters on one line: a line end and the blanks and line ends after it become one blank.
[[nodiscard]] std::string copyCut(std::string_view text, std::size_t length);

/// Where to break a line: at the last blank within the width, else at the width; a shorter text's length.
[[nodiscard]] std::size_t findSpace(std::string_view text, std::size_t width);

/// The text wrapped into lines of the width, joined by CR LF, in at most `maximum` characters.
[[nodiscard]] std::string copyCRLF(std::string_view text, std::size_t width, std::size_t maximum = std::string::npos);

}  // namespace core
