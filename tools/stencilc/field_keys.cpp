/*
 * Turns the keys after a field into a FieldStyle, reading from the shared scanner up to the
 * closing "@". Each key starts with "/": a digit begins the size, a letter sets a flag or the
 * fill. The reader remembers which keys it has met, and that memory drives the checks for repeats,
 * for a missing size and for keys that exclude each other. The order of keys therefore matters: a
 * key that needs a size must follow it.
 */
#include "tools/stencilc/field_keys.h"

#include "kernel/data/values/characters.h"
#include "platform/os/encoding.h"

#include <limits>
#include <utility>

namespace stencilc {
namespace {

using Style = core::sds::FieldStyle;

class KeyReader {
public:
    KeyReader(Scanner& scanner, FieldKind kind, bool pageHasWidth)
        : scanner_(scanner), kind_(kind), pageHasWidth_(pageHasWidth)
    {}

    // For "/10/r@" the first turn stores size 10, the second adds kRight, and the "@" ends the
    // field.
    Style read()
    {
        while (scanner_.accept('/')) {
            if (core::is_digit(scanner_.peek()))
                readSize();
            else
                readLetter();
        }
        scanner_.require(scanner_.accept('@'), Fault::Expected, "/ или @"_dos);
        return style_;
    }

private:
    void readSize()
    {
        once(sized_, "Размер"_dos);
        const int size = scanner_.number();
        scanner_.require(size <= std::numeric_limits<std::uint8_t>::max(), Fault::BadFieldSize);
        style_.size = static_cast<std::uint8_t>(size);
    }

    void readLetter()
    {
        switch (scanner_.take()) {
        case 'b':
            return setCase(Style::kUpper);
        case 's':
            return setCase(Style::kLower);
        case 'f':
            return setCase(Style::kCapitalised);
        // Left has no flag of its own, but still needs a size and counts as the one alignment
        // allowed.
        case 'l':
            return align({});
        case 'r':
            return align(Style::kRight);
        case 'c':
            return align(Style::kCentred);
        case 'z':
            return align(Style::kContinue);
        case 'e':
            needSize();
            once(filled_, "Пустой символ"_dos);
            style_.fill = scanner_.take();
            return;
        case 'u':
            refuseIf(severalLines_ || continued_, "ключа u"_dos);
            once(lastPiece_, "Ключ u"_dos);
            return add(Style::kLastPiece);
        case 'v':
            refuseIf(severalLines_, "ключа v"_dos);
            once(stripped_, "Ключ v"_dos);
            return add(Style::kStrip);
        // Takes the place of a size: it sets sized_, so "/10/w" is refused as a repeat, while
        // "/w/r" satisfies needSize.
        case 'w':
            scanner_.require(pageHasWidth_, Fault::NoPageWidth);
            once(sized_, "Размер"_dos);
            return add(Style::kRestOfLine);
        case 'x':
            // A check sees only the keys already read, so x refuses an earlier z, u or v, and each
            // of those refuses an earlier x.
            refuseIf(kind_ != FieldKind::Placeholder || continued_ || stripped_ || lastPiece_, "ключа x"_dos);
            needSize();
            once(severalLines_, "Ключ x"_dos);
            return add(Style::kSeveralLines);
        default:
            scanner_.fail(Fault::BadKey);
        }
    }

    void setCase(Style::Flag flag)
    {
        once(cased_, "Стиль"_dos);
        add(flag);
    }

    void align(Style::Flag alignment)
    {
        needSize();
        once(aligned_, "Формат"_dos);
        continued_ = alignment == Style::kContinue;
        refuseIf(continued_ && (kind_ == FieldKind::Format || severalLines_ || lastPiece_), "ключа z"_dos);
        add(alignment);
        // A z right after the alignment letter is a suffix, not a key: "/10/rz" sets kRight and
        // kWordBreak, while "/10/zz" is refused.
        if (scanner_.accept('z')) {
            refuseIf(continued_ || lastPiece_, "суффикса z"_dos);
            add(Style::kWordBreak);
        }
    }

    void add(Style::Flag flag) { style_.flags |= flag; }
    void needSize() const { scanner_.require(sized_, Fault::SizeNeeded); }
    void refuseIf(bool misused, std::string_view what) const { scanner_.require(!misused, Fault::Misused, what); }
    // Marks the key as given and fails if it was already marked. Keys that share a flag, such as
    // b, s and f, thus exclude each other.
    void once(bool& given, std::string_view what) const
    {
        scanner_.require(!std::exchange(given, true), Fault::KeyRepeated, what);
    }

    Scanner& scanner_;
    FieldKind kind_;
    bool pageHasWidth_;
    Style style_;
    bool sized_ = false;
    bool cased_ = false;
    bool aligned_ = false;
    bool filled_ = false;
    bool continued_ = false;
    bool lastPiece_ = false;
    bool stripped_ = false;
    bool severalLines_ = false;
};

}  // namespace

Style readFieldKeys(Scanner& scanner, FieldKind kind, bool pageHasWidth)
{
    return KeyReader(scanner, kind, pageHasWidth).read();
}

}  // namespace stencilc
