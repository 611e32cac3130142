#include "shell/controls/picture_editor.h"

#include "kernel/data/values/characters.h"

#include <algorithm>

namespace controls {
namespace {

using core::StringFormat;

bool isData(char symbol)
{
    return StringFormat::isSymbol(symbol, StringFormat::kData);
}

bool isShown(char symbol)
{
    return symbol != '*' && !StringFormat::isSymbol(symbol, StringFormat::kControl);
}

char emptyCharacter(char symbol)
{
    return symbol == '9' ? '0' : ' ';
}

std::string withRepeatsWrittenOut(const std::string& picture, int width)
{
    const std::size_t open = picture.rfind('{');
    const std::size_t close = picture.find('}', open);
    if (close == picture.npos || close == open + 1)
        return picture;

    const std::string group = picture.substr(open + 1, close - open - 1);
    const std::string tail = picture.substr(close + 1);
    const auto room = std::min<std::ptrdiff_t>(width - std::ranges::count_if(tail, isShown),
                                               StringFormat::kMaxLength - std::ssize(tail) - open);
    std::string reversed;
    while (std::ssize(reversed) < room)
        reversed += group[group.size() - 1 - reversed.size() % group.size()];
    while (!reversed.empty() && !isData(reversed.back()))
        reversed.pop_back();
    return picture.substr(0, open) + std::string(reversed.rbegin(), reversed.rend()) + tail;
}

char vetted(char character, char symbol, const PictureEditor::Vetting& vet)
{
    const char accepted = StringFormat::validChar(character, symbol);
    return accepted && vet ? vet(accepted, symbol) : accepted;
}

}  // namespace

PictureEditor::PictureEditor(std::string_view picture, int size) : size_(size)
{
    if (!format_.setFormat(picture))
        format_.setFormat("{#}");
    swaps_ = format_.swaps();
    const core::PictureLayout layout = format_.layout();
    rightToLeft_ = layout.rightAligned || layout.repeatPositions > 0;
    if (layout.repeatPositions > 0)
        format_.checkFormat(withRepeatsWrittenOut(format_.picture(), size - (layout.signPosition >= 0)));
    inserting_ = format_.layout().hasOptionalData;
    mapPicture();
    setValue({});
}

void PictureEditor::mapPicture()
{
    int shown = 0;
    int segments = 0;
    int segment = 0;
    const std::string& picture = format_.picture();
    for (auto each = picture.rbegin(); each != picture.rend(); ++each) {
        const char symbol = *each;
        shown += isShown(symbol);
        if (isData(symbol))
            positions_.push_back({symbol, shown, segment});
        else if (symbol == ')' || symbol == '(')
            segment = symbol == ')' ? ++segments : 0;
        else if (symbol == '@')
            marks_.insert(marks_.begin(), static_cast<int>(positions_.size()));
    }
}

void PictureEditor::setValue(std::string_view value)
{
    // The picture would keep the end of a text that is too long; a reader needs its beginning.
    if (rightToLeft_ && !isRightAligned())
        value = value.substr(0, size_);
    negative_ = format_.layout().signPosition >= 0 && core::hasSign(value);
    show(negative_ ? value.substr(value.find('-') + 1) : value);
    selectAll();
}

void PictureEditor::show(std::string_view value)
{
    body_ = format_.makeString(value).text;
    if (format_.layout().signPosition >= 0 && core::hasSign(value) && body_.starts_with('-'))
        body_.erase(0, 1);
    entry_.clear();
    for (auto position = positions_.rbegin(); position != positions_.rend(); ++position) {
        if (position->fromEnd <= std::ssize(body_))
            entry_ += body_[body_.size() - position->fromEnd];
    }
}

void PictureEditor::reformat()
{
    const int behindCursor = length() - cursor_;
    if (format_.layout().hasOptionalData) {
        std::string value = entry_;
        if (const int decimals = format_.layout().decimals; decimals > 0 && decimals <= length())
            value.insert(value.size() - decimals, 1, '.');
        show(value);
    } else {
        // Every character has its own place, and the gaps between them must stay.
        for (int i = 0; i < length(); ++i)
            body_[body_.size() - positionOf(i).fromEnd] = entry_[i];
    }
    placeCursor(length() - behindCursor);
}

int PictureEditor::caretOf(int cursor) const
{
    const int end = static_cast<int>(body_.size()) + negative_;
    if (rightToLeft_ && cursor > 0)
        return end - positionOf(cursor - 1).fromEnd + 1;
    return cursor < length() ? end - positionOf(cursor).fromEnd : end;
}

int PictureEditor::cursorNear(int caret) const
{
    const int end = static_cast<int>(body_.size()) + negative_;
    int cursor = 0;
    while (cursor < length() && end - positionOf(cursor).fromEnd < caret)
        ++cursor;
    return cursor;
}

PictureEditor::Span PictureEditor::selection() const
{
    const auto caret = [this](int cursor) { return signSelected_ && cursor == 0 ? 0 : caretOf(cursor); };
    return {caret(anchor_), caret(cursor_)};
}

void PictureEditor::select(Span carets)
{
    anchor_ = cursorNear(carets.anchor);
    cursor_ = cursorNear(carets.caret);
    signSelected_ = hasSelection() && std::min(carets.anchor, carets.caret) == 0;
}

void PictureEditor::selectAll()
{
    anchor_ = length();
    cursor_ = 0;
    signSelected_ = true;
}

void PictureEditor::placeCursor(int cursor)
{
    anchor_ = cursor_ = std::clamp(cursor, 0, length());
    signSelected_ = false;
}

void PictureEditor::move(Move where, bool extendSelection)
{
    const int anchor = anchor_;
    const bool collapsing = hasSelection() && !extendSelection;
    switch (where) {
    case Move::Home:
        placeCursor(0);
        break;
    case Move::Left:
        placeCursor(collapsing ? std::min(anchor_, cursor_) : cursor_ - 1);
        break;
    case Move::Right:
        placeCursor(collapsing ? std::max(anchor_, cursor_) : cursor_ + 1);
        break;
    case Move::End:
        placeCursor(length());
        break;
    }
    if (extendSelection)
        anchor_ = anchor;
}

void PictureEditor::moveToNextMark()
{
    const bool allSelected = std::abs(anchor_ - cursor_) == length();
    placeCursor(rightToLeft_ && allSelected ? length() - marks_.front() : cursor_);

    // A date steps over its points by itself; the one that is then typed must not skip the month.
    const auto atCursor = [this](int following) { return length() - following == cursor_; };
    if (!rightToLeft_ && cursor_ > 0 && std::ranges::any_of(marks_, atCursor))
        return;
    for (const int following : marks_) {
        if (length() - following > cursor_)
            return placeCursor(length() - following);
    }
}

/// Numbers grow to the left of the cursor, everything else to its right.
int PictureEditor::cellAtCursor() const
{
    return isRightAligned() ? cursor_ - 1 : cursor_;
}

bool PictureEditor::inSegment() const
{
    const int cell = std::min(cellAtCursor(), length() - 1);
    return cell >= 0 && positionOf(cell).segment != 0;
}

int PictureEditor::segmentStart(int index) const
{
    while (index > 0 && positionOf(index - 1).segment == positionOf(index).segment)
        --index;
    return index;
}

void PictureEditor::erase(int from, int to)
{
    std::string kept = entry_.substr(0, from);
    for (int i = from; i < to; ++i) {
        if (positionOf(i).segment != 0 || !format_.layout().hasOptionalData)
            kept += emptyCharacter(positionOf(i).symbol);
    }
    entry_ = kept + entry_.substr(to);
    cursor_ = from;
    reformat();
}

void PictureEditor::deleteSelection()
{
    if (signSelected_)
        negative_ = false;
    if (hasSelection())
        erase(std::min(anchor_, cursor_), std::max(anchor_, cursor_));
}

void PictureEditor::type(char character, const Vetting& vet)
{
    if (static_cast<unsigned char>(character) < ' ')
        return;
    if (const auto swap = std::ranges::find(swaps_, character, &core::SwapPair::typed); swap != swaps_.end())
        character = swap->meant;
    if ((character == '.' || character == ',') && !marks_.empty())
        return moveToNextMark();
    if (character == '-' && format_.layout().signPosition >= 0) {
        negative_ = !negative_;
        signSelected_ = false;
        return;
    }

    const PictureEditor before = *this;
    deleteSelection();
    if (!put(character, vet))
        *this = before;
}

bool PictureEditor::put(char character, const Vetting& vet)
{
    const int cell = cellAtCursor();
    const bool onCell = cell >= 0 && cell < length();
    const bool shifting = inserting_ && onCell && inSegment();
    if (!shifting && format_.layout().hasOptionalData && (inserting_ || !onCell))
        return insert(character, vet);

    const int target = std::max(cell, 0);
    const char accepted = target < length() ? vetted(character, positionOf(target).symbol, vet) : '\0';
    if (!accepted)
        return false;
    if (shifting)
        std::shift_left(entry_.begin() + segmentStart(target), entry_.begin() + target + 1, 1);
    else if (!isRightAligned())
        ++cursor_;
    entry_[target] = accepted;
    reformat();
    return true;
}

bool PictureEditor::insert(char character, const Vetting& vet)
{
    // A number's lone zero is no digit yet: the first one typed takes its place, on whichever side the cursor is.
    const bool loneZero = isRightAligned() && !marks_.empty() && length() - marks_.front() == 1 && entry_[0] == '0';
    if (loneZero && cursor_ <= 1) {
        entry_.erase(0, 1);
        cursor_ = 0;
    }
    if (length() >= std::ssize(positions_))
        return false;
    const char accepted = vetted(character, positions_[length() - cursor_].symbol, vet);
    if (!accepted)
        return false;
    entry_.insert(cursor_++, 1, accepted);
    reformat();
    return std::ssize(body_) <= size_;
}

void PictureEditor::paste(std::string_view text, const Vetting& vet)
{
    // Typed one by one, the separators of an amount copied from such a field would move the cursor and flip the sign.
    PictureEditor copied = *this;
    copied.setValue(text);
    const std::string digits = copied.entry_;
    if (!isRightAligned() || copied.text() != text || std::abs(anchor_ - cursor_) != length()) {
        for (const char character : text)
            type(character, vet);
    } else if (std::ranges::all_of(digits, [&](char digit) { return vetted(digit, '9', vet) == digit; })) {
        *this = copied;
        placeCursor(length());
    }
}

void PictureEditor::backspace()
{
    if (hasSelection())
        return deleteSelection();
    if (cursor_ == 0) {
        negative_ = false;
    } else if (inserting_ && positionOf(cursor_ - 1).segment != 0) {
        const auto start = entry_.begin() + segmentStart(cursor_ - 1);
        std::shift_right(start, entry_.begin() + cursor_, 1);
        *start = '0';
        reformat();
    } else {
        erase(cursor_ - 1, cursor_);
    }
}

void PictureEditor::deleteForward()
{
    if (hasSelection() || cursor_ == length() || (inserting_ && positionOf(cursor_).segment != 0))
        backspace();
    else
        erase(cursor_, cursor_ + 1);
}

}  // namespace controls
