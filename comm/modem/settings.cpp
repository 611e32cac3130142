/*
 * Turns the user's stored modem records into LineSettings and a dial list, judges whether those
 * settings can drive a line, and expands caret codes in strings. Reading fills gaps with defaults
 * but lets most odd numbers through; checkLineParams is the step that turns them down, so it
 * belongs after readLineSettings. The phone list takes its prefix as an argument, which the line
 * settings hold once they are read. No state is kept between calls, and an empty optional means
 * there is nothing usable.
 */
#include "comm/modem/settings.h"

#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"

#include <algorithm>
#include <array>

namespace dialink {
namespace {

// Serial mode accepts no other speed. The dialog keeps its own list of the same values as text, so
// a speed added here must be added there too before a user can choose it.
constexpr std::array<long, 15> kSpeeds{110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                       19200, 38400, 56000, 57600, 115200, 128000, 256000};

/// Texts that reach a peer or a device keep to what the fields held.
constexpr std::size_t kLongestText = 127;
constexpr std::size_t kLongestPrefix = 24;
// Covers prefix and number together: after a full prefix of 24 bytes, 20 are left for the stored
// phone.
constexpr std::size_t kLongestNumber = 44;
constexpr std::size_t kLongestScript = 79;

// The cut applies to whatever getStrField gives, the fallback included, and counts bytes.
std::string text(const core::SimpleRecord& record, std::string_view key, std::string_view fallback,
                 std::size_t longest = kLongestText)
{
    return record.getStrField(key, fallback).substr(0, longest);
}

// Only an empty value brings the fallback. A stored zero comes through as zero, so callers for
// whom zero has no meaning replace it themselves.
int number(const core::SimpleRecord& record, std::string_view key, int fallback)
{
    const std::string value = record.asString(key);
    return value.empty() ? fallback : core::leadingNumber(value);
}

/// A wait in whole seconds, from 1 to the longest: a value of many digits means the longest, not what it wraps to.
int seconds(const core::SimpleRecord& record, std::string_view key, int fallback, int longest)
{
    const std::string value = record.asString(key);
    if (value.empty())
        return fallback;
    std::string_view digits(value);
    // A value of blanks alone gives npos here; min turns that into the full length, which
    // remove_prefix requires.
    digits.remove_prefix(std::min(digits.find_first_not_of(" \t"), digits.size()));
    if (digits.starts_with('-'))
        return 1;
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    long long wait = 0;
    // Stops as soon as the wait passes the longest, so no run of digits can overflow: with a limit
    // of 3600, "99999" stops at 9999 and is clamped to 3600. Text without digits leaves 0, which
    // becomes 1.
    for (; !digits.empty() && core::is_digit(digits.front()) && wait <= longest; digits.remove_prefix(1))
        wait = wait * 10 + (digits.front() - '0');
    return static_cast<int>(std::clamp<long long>(wait, 1, longest));
}

}  // namespace

std::optional<LineSettings> readLineSettings(const core::SimpleTask& user, std::string sendFolder,
                                             std::string receiveFolder)
{
    if (!user.has(kSettingsSection) || user.section(kSettingsSection).empty())
        return std::nullopt;
    const core::SimpleRecord& record = user.record(kSettingsSection);
    LineSettings settings;
    settings.mode = number(record, "useDrv", 0);
    settings.packetSize = number(record, "PackSize", kDefaultPacketSize);
    // Zero asks for the default. Negative and too large sizes stay as they are for checkLineParams
    // to refuse.
    if (settings.packetSize == 0)
        settings.packetSize = kDefaultPacketSize;
    settings.sendFolder = std::move(sendFolder);
    settings.receiveFolder = std::move(receiveFolder);
    settings.deviceName = text(record, "DevName", "");
    settings.lineWait = seconds(record, "LineWait", kDefaultLineWait, kLongestLineWait);
    // Other modes leave the serial fields at the defaults of LineSettings.
    if (settings.mode != static_cast<int>(LineMode::Serial))
        return settings;

    settings.redials = number(record, "ReDialNum", 3);
    if (settings.redials < 1)
        settings.redials = 3;
    const int flow = number(record, "FlowControl", 0);
    // Stored bits are not the line's flags: XON/XOFF sets both 1 and 8, so a stored 5 becomes 13.
    settings.flowFlags = (flow & kXonXoff ? 1 | 8 : 0) | (flow & kRtsCts ? 2 : 0) | (flow & kDtrDsr ? 4 : 0);
    settings.port = number(record, "Port", 0) + 1;
    settings.baud = number(record, "Baud", 19200);
    settings.dataBits = number(record, "DataBit", 8);
    settings.stopBits = number(record, "StopBit", 1);
    // Upper case makes the comparison ignore case; an unknown word leaves the default, which is no
    // parity.
    const std::string parity = core::strUpper(text(record, "Parity", "NONE"));
    if (parity == "EVEN")
        settings.parity = serial::Parity::Even;
    else if (parity == "ODD")
        settings.parity = serial::Parity::Odd;
    else if (parity == "NONE")
        settings.parity = serial::Parity::None;
    settings.initString = text(record, "iniString", "ATZ");
    settings.commandPrefix = text(record, "comPrefix", "AT");
    settings.commandSuffix = text(record, "comSuffix", "AT");
    settings.dialString = text(record, "DialString", "ATD");
    settings.okReply = text(record, "OkResponce", "OK");
    settings.phonePrefix = text(record, "phonePrefix", "", kLongestPrefix);
    settings.portDevice = text(record, "PortDevice", "");
    return settings;
}

std::optional<std::vector<PhoneEntry>> readPhoneList(const core::SimpleTask& user, std::string_view phonePrefix)
{
    if (!user.has(kPhoneSection))
        return std::nullopt;
    std::vector<PhoneEntry> entries;
    // Records are not filtered: one with an empty phone still gives an entry that holds just the
    // prefix.
    for (const core::SimpleRecord& record : user.section(kPhoneSection))
        entries.push_back({(std::string(phonePrefix) + record.asString("phone")).substr(0, kLongestNumber),
                           record.asString("script").substr(0, kLongestScript)});
    if (entries.empty())
        return std::nullopt;
    return entries;
}

std::optional<serial::LineFormat> checkLineParams(const LineSettings& settings)
{
    if (settings.packetSize < 1 || settings.packetSize > kLargestPacketSize)
        return std::nullopt;
    const serial::LineFormat format{.baud = settings.baud,
                                    .dataBits = settings.dataBits,
                                    .stopBits = settings.stopBits,
                                    .parity = settings.parity,
                                    .xonXoff = (settings.flowFlags & 1) != 0,
                                    .rtsCts = (settings.flowFlags & 2) != 0};
    // The packet size counts in every mode, but speed, data bits and stop bits are judged for a
    // serial line only.
    if (settings.mode != static_cast<int>(LineMode::Serial))
        return format;
    const bool knownSpeed = std::ranges::find(kSpeeds, settings.baud) != kSpeeds.end();
    const bool knownFormat =
        (settings.dataBits == 7 || settings.dataBits == 8) && (settings.stopBits == 1 || settings.stopBits == 2);
    return knownSpeed && knownFormat ? std::optional(format) : std::nullopt;
}

std::string expandControls(std::string_view text)
{
    constexpr std::string_view kAfterLetters = "[\\]^_";
    std::string expanded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A zero stands for "no next character", so a caret at the end of the text is copied as it
        // is.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] != '^' || next == '\0') {
            expanded += text[i];
            continue;
        }
        const char upper = static_cast<char>(next >= 'a' && next <= 'z' ? next - 'a' + 'A' : next);
        // Must come before the general letter case, which would give a single 13 or 10 instead of
        // the pair.
        if (upper == 'M' || upper == 'J') {
            expanded += "\r\n";
        } else if (upper >= 'A' && upper <= 'Z') {
            // Letters count from 1: "^C" and "^c" both give 3.
            expanded += static_cast<char>(upper - 'A' + 1);
        } else if (next == '@') {
            expanded += '\0';
        } else if (const auto at = kAfterLetters.find(next); at != kAfterLetters.npos) {
            // The position in the list continues after the letters: "[" gives 27 and "_" gives 31.
            expanded += static_cast<char>(27 + at);
        } else {
            // An unknown pair loses nothing: "^5" yields the caret now, and the next round copies
            // the 5.
            expanded += '^';
            continue;
        }
        ++i;
    }
    return expanded;
}

}  // namespace dialink
