#pragma once

#include "platform/os/format_text.h"

#include <cstdint>
#include <string>

namespace rsa {

/// What the engine has to say during one operation. No pass phrase or key ever goes into it.
class Protocol {
public:
    void write(std::string_view text) { text_ += text; }

    template <class... Values>
    void write(std::string_view pattern, const Values&... values)
    {
        text_ += formatText(pattern, values...);
    }

    /// Writes the reason for a failure, and gives the failing step its result.
    template <class... Values>
    [[nodiscard]] bool fail(std::string_view pattern, const Values&... values)
    {
        write(pattern, values...);
        return false;
    }

    /// Nobody is there to answer, so every question is answered yes.
    template <class... Values>
    void ask(std::string_view pattern, const Values&... values)
    {
        write(pattern, values...);
        write(" Yes\n");
    }

    /// Marks the end of a long step.
    void tick() { write("."); }

    [[nodiscard]] const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Times in packets count seconds since 1970; 0 prints as blanks.
[[nodiscard]] std::string dateText(std::uint32_t time);
[[nodiscard]] std::string timeStampText(std::uint32_t time);

/// The local time, with a line feed after it.
[[nodiscard]] std::string nowText();

/// The texts that several steps write.
namespace texts {

inline constexpr std::string_view kUnsupportedVersion =
    "\n\aUnsupported packet format - you need a newer version of this program for this file.\n";
inline constexpr std::string_view kCorruptedBlock =
    "\n\aError: RSA-decrypted block is corrupted.\n"
    "This may be caused either by corrupted data or by using the wrong RSA key.\n";
inline constexpr std::string_view kBadPassPhrase = "\n\aError:  Bad pass phrase.\n";
inline constexpr std::string_view kKeyTooShort = "\n\aError: RSA key length must be at least 256 bits.\n";
inline constexpr std::string_view kUnreadableKey = "\n\aCould not read key from file '%s'.\n";
inline constexpr std::string_view kCannotOpen = "\n\aCan't open file '%s'\n";
inline constexpr std::string_view kCutShort = "\n\aError: File '%s' is cut short or cannot be read.\n";
inline constexpr std::string_view kJustAMoment = "Just a moment...";

}  // namespace texts
}  // namespace rsa
