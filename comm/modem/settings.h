#pragma once

// What a modem run reads from section SetMod and PHONE of the user's settings; see docs/formats/line-protocol.md.

#include "platform/serial/serial_port.h"

#include <optional>
#include <string>
#include <vector>

namespace core {
class SimpleRecord;
class SimpleTask;
}  // namespace core

namespace dialink {

enum class LineMode { Serial = 0, Tapi = 1 };

/// The flow control bits of key FlowControl, as the dialog's three boxes set them.
enum FlowBits : int { kXonXoff = 1, kRtsCts = 2, kDtrDsr = 4 };

/// Seconds of silence in the exchange after which it gives up, and the longest wait the settings may ask.
inline constexpr int kDefaultLineWait = 100;
inline constexpr int kLongestLineWait = 3600;

struct LineSettings {
    int mode = 0;  ///< useDrv: a LineMode, anything else means no line.
    int flowFlags = 0;
    int port = 1;  ///< The COM number: Port + 1.
    long baud = 19200;
    int dataBits = 8;
    int stopBits = 1;
    serial::Parity parity = serial::Parity::None;
    int packetSize = 1024;
    std::string receiveFolder;  ///< Absolute, as the queues see it; ends with a separator.
    std::string sendFolder;
    std::string commandPrefix = "AT";
    std::string commandSuffix = "AT";
    std::string initString = "ATZ";
    std::string dialString = "ATD";
    std::string okReply = "OK";
    int redials = 3;
    std::string phonePrefix;
    std::string portDevice;  ///< A USB port or a pseudo-terminal in place of "Com%d".
    std::string deviceName;  ///< The modem of mode 1.
    int lineWait =
        kDefaultLineWait;  ///< Seconds without a byte after which the exchange gives up: 1 to kLongestLineWait.
};

struct PhoneEntry {
    std::string number;  ///< With the phone prefix.
    std::string script;  ///< A file name in the data folder; empty to answer the prompts.
};

// Defaults of the keys that the dialog shows too.
inline constexpr std::string_view kSettingsSection = "SetMod";
inline constexpr std::string_view kPhoneSection = "PHONE";
inline constexpr int kDefaultPacketSize = 1024;
inline constexpr int kLargestPacketSize = 2048;

/// Nothing when there is no SetMod record. Folders are given, as the queues use them.
[[nodiscard]] std::optional<LineSettings> readLineSettings(const core::SimpleTask& user, std::string sendFolder,
                                                           std::string receiveFolder);

/// Nothing when PHONE is missing or empty.
[[nodiscard]] std::optional<std::vector<PhoneEntry>> readPhoneList(const core::SimpleTask& user,
                                                                   std::string_view phonePrefix);

/// The line format, or nothing when the settings cannot drive a line.
[[nodiscard]] std::optional<serial::LineFormat> checkLineParams(const LineSettings& settings);

/// Carets to control codes: "^M" is CR LF, "^J" CR LF as well, "^@" a zero.
[[nodiscard]] std::string expandControls(std::string_view text);

}  // namespace dialink
