#pragma once

#include "kernel/data/values/string_format.h"

#include <functional>

namespace controls {

/// The text, cursor and selection of a field that is typed into through a value picture. No widget; all is cp866.
///
/// The entry is the text's data characters alone. The cursor is an index into the entry; a caret is the same place
/// in the text. Pictures fill from the right, so the last entry character is always in the last data position.
class PictureEditor {
public:
    /// Given a character that the picture accepts and the picture's symbol, gives the character to use, or 0.
    using Vetting = std::function<char(char typed, char symbol)>;

    enum class Move { Home, Left, Right, End };

    struct Span {
        int anchor;
        int caret;
    };

    /// An invalid picture takes any text. A repeat group grows to fill `size` characters.
    PictureEditor(std::string_view picture, int size);

    [[nodiscard]] std::string text() const { return negative_ ? '-' + body_ : body_; }
    [[nodiscard]] const std::string& entry() const { return entry_; }
    [[nodiscard]] bool isRightAligned() const { return format_.layout().rightAligned; }

    /// Formats the value and selects it.
    void setValue(std::string_view value);

    [[nodiscard]] Span selection() const;
    [[nodiscard]] bool hasSelection() const { return anchor_ != cursor_; }

    /// Takes the places in the entry that are nearest to these carets.
    void select(Span carets);
    void selectAll();
    void move(Move where, bool extendSelection = false);
    void toggleInsertMode() { inserting_ = !inserting_; }

    /// A character that is refused, or for which there is no room, changes nothing.
    void type(char character, const Vetting& vet = {});
    void paste(std::string_view text, const Vetting& vet = {});
    void backspace();
    void deleteForward();

private:
    struct Position {
        char symbol;
        int fromEnd;  ///< The last character of the text is 1.
        int segment;  ///< 0 outside parentheses.
    };

    void mapPicture();
    void show(std::string_view value);
    void reformat();

    [[nodiscard]] int length() const { return static_cast<int>(entry_.size()); }
    [[nodiscard]] const Position& positionOf(int index) const { return positions_[length() - 1 - index]; }
    [[nodiscard]] int caretOf(int cursor) const;
    [[nodiscard]] int cursorNear(int caret) const;
    [[nodiscard]] int cellAtCursor() const;
    [[nodiscard]] bool inSegment() const;
    [[nodiscard]] int segmentStart(int index) const;

    void placeCursor(int cursor);
    void moveToNextMark();
    void erase(int from, int to);
    void deleteSelection();
    bool put(char character, const Vetting& vet);
    bool insert(char character, const Vetting& vet);

    core::StringFormat format_;
    std::vector<core::SwapPair> swaps_;
    std::vector<Position> positions_;  ///< The data positions, last first.
    std::vector<int> marks_;           ///< For each '@', first to last, how many data positions follow it.
    int size_;
    bool rightToLeft_ = false;

    std::string body_;  ///< The text without its sign.
    std::string entry_;
    bool negative_ = false;
    bool signSelected_ = false;
    bool inserting_ = true;
    int cursor_ = 0;
    int anchor_ = 0;
};

}  // namespace controls
