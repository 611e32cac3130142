#pragma once

// Text has one encoding per type: std::string is cp866, WinText is cp1251, and source files are UTF-8.

#include "platform/os/code_page.h"

#include <compare>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

/// Text in the Windows code page. It never turns into std::string, or back, without a named conversion.
class WinText {
public:
    WinText() = default;

    /// Adopts bytes that are cp1251 already, such as those of a form file or of the wire.
    [[nodiscard]] static WinText fromBytes(std::string_view bytes) { return WinText(std::string(bytes)); }

    [[nodiscard]] const std::string& bytes() const { return bytes_; }
    [[nodiscard]] bool empty() const { return bytes_.empty(); }
    [[nodiscard]] std::size_t size() const { return bytes_.size(); }

    WinText& operator+=(const WinText& tail)
    {
        bytes_ += tail.bytes_;
        return *this;
    }
    friend WinText operator+(WinText head, const WinText& tail) { return std::move(head += tail); }
    friend std::strong_ordering operator<=>(const WinText&, const WinText&) = default;

private:
    explicit WinText(std::string bytes) : bytes_(std::move(bytes)) {}

    std::string bytes_;
};

// The system's own pairing of the two code pages. Letters go where one expects; the other characters are paired by
// position, so that each survives the trip through a data file although the other code page lacks it.

[[nodiscard]] WinText DOS2WIN(std::string_view text);

/// The number sign becomes the letter N.
[[nodiscard]] std::string WIN2DOS(const WinText& text);

[[nodiscard]] char DOSCODE(char windowsCharacter);
[[nodiscard]] char WINCODE(char dosCharacter);

/// The paired characters of a code page, 130 bytes: А to я, Ё, ё, then the rest.
[[nodiscard]] std::string_view pairedAlphabet(CodePage page);

// The published code pages, for file names, consoles and source texts. A missing character becomes '?'.

[[nodiscard]] std::string toUtf8(std::string_view dosText);
[[nodiscard]] std::string toUtf8(const WinText& text);
[[nodiscard]] std::string dosFromUtf8(std::string_view utf8);
[[nodiscard]] WinText winFromUtf8(std::string_view utf8);

/// What "…"_dos gives: a view of static, zero-terminated cp866 bytes that also serves as a std::string.
struct DosLiteral : std::string_view {
    operator std::string() const { return {data(), size()}; }

    friend std::string operator+(std::string head, DosLiteral tail) { return std::move(head.append(tail)); }
    friend std::string operator+(DosLiteral head, std::string_view tail) { return std::string(head).append(tail); }
    friend std::string operator+(DosLiteral head, DosLiteral tail) { return std::string(head).append(tail); }
};

namespace detail {

template <CodePage Page, std::size_t Capacity>
struct EncodedLiteral {
    consteval EncodedLiteral(const char (&utf8)[Capacity])
    {
        // value() refuses to compile a character that the code page lacks.
        for (std::string_view rest(utf8, Capacity - 1); !rest.empty();)
            bytes[size++] = fromUnicode(takeUtf8(rest), Page).value();
    }

    char bytes[Capacity]{};
    std::size_t size = 0;
};

template <std::size_t Capacity>
struct DosBytes : EncodedLiteral<CodePage::Dos866, Capacity> {
    consteval DosBytes(const char (&utf8)[Capacity]) : EncodedLiteral<CodePage::Dos866, Capacity>(utf8) {}
};

template <std::size_t Capacity>
struct WinBytes : EncodedLiteral<CodePage::Windows1251, Capacity> {
    consteval WinBytes(const char (&utf8)[Capacity]) : EncodedLiteral<CodePage::Windows1251, Capacity>(utf8) {}
};

}  // namespace detail

inline namespace literals {

template <detail::DosBytes Text>
constexpr DosLiteral operator""_dos()
{
    return {{Text.bytes, Text.size}};
}

template <detail::WinBytes Text>
WinText operator""_win()
{
    return WinText::fromBytes({Text.bytes, Text.size});
}

}  // namespace literals
}  // namespace platform

// Every floor of the house speaks these.
using platform::DOS2WIN;
using platform::WIN2DOS;
using platform::WinText;
using namespace platform::literals;
