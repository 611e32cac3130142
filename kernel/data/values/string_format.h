#pragma once

// Value pictures say how a value is shown and what may be typed into it: see docs/formats/value-pictures.md.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

/// What checking a picture finds out about it.
struct PictureLayout {
    int dataPositions = 0;
    int positions = 0;          ///< Data positions, literals and the sign.
    int requiredPositions = 0;  ///< Data positions and literals between '[' and ']'.
    int repeatPositions = 0;    ///< Data positions between '{' and '}'.
    int signPosition = -1;      ///< The index of '*', not counting a '~' before it; -1 without one.
    int decimals = -1;          ///< Data positions after '^'; -1 without one.
    bool rightAligned = false;
    bool endsInSegment = false;    ///< No data position follows the last ')'.
    bool hasOptionalData = false;  ///< Some data position is outside the required parts.
    bool trimsZeros = true;
};

/// An input field takes the first character, when typed, for the second.
struct SwapPair {
    char typed;
    char meant;
};

struct FormattedValue {
    std::string text;
    int produced = 0;  ///< The length without the padding.
};

/// One picture, expanded and checked.
class StringFormat {
public:
    /// The longest picture, and the longest result.
    static constexpr int kMaxLength = 1024;

    /// Masks for isSymbol.
    static constexpr int kData = 1;
    static constexpr int kDataOrLiteral = 2;
    static constexpr int kControl = 4;

    /// Takes a full picture or a short standard one such as "~m=2". After false, the object formats nothing.
    bool setFormat(std::string_view picture);

    /// Takes a full picture only.
    bool checkFormat(std::string_view picture);

    /// The full picture that a standard one stands for; nothing for any other text.
    [[nodiscard]] static std::optional<std::string> makeStdFormat(std::string_view picture);

    /// The full picture, without its swap pairs.
    [[nodiscard]] const std::string& picture() const { return picture_; }
    [[nodiscard]] const PictureLayout& layout() const { return layout_; }
    [[nodiscard]] const std::vector<SwapPair>& swaps() const { return swaps_; }

    /// The index of the swap pair for a typed character, or -1.
    [[nodiscard]] int isSwap(char typed) const;

    /// Whether that index of the picture is between a pair of '|'.
    [[nodiscard]] bool isBlocked(int index) const;

    /// Fills the picture from the right. A width of 0 or less neither pads nor cuts.
    [[nodiscard]] FormattedValue makeString(std::string_view value, int width = 0) const;

    /// setFormat, then makeString; nothing for an invalid picture.
    [[nodiscard]] std::optional<FormattedValue> sFormat(std::string_view value, std::string_view picture, int width);

    /// Whether a picture character is of a kind that the mask names.
    [[nodiscard]] static bool isSymbol(char symbol, int mask);

    /// The character as a position of the picture takes it, perhaps in another case; 0 when it is refused.
    [[nodiscard]] static char validChar(char character, char position);

private:
    bool parseSwap(std::string_view picture);

    std::string picture_;
    std::vector<SwapPair> swaps_;
    PictureLayout layout_;
};

/// The value formatted by the picture; empty for an invalid picture. A width of 0 or less neither pads nor cuts.
[[nodiscard]] std::string sformat(std::string_view value, std::string_view picture, int width = 0);

}  // namespace core
