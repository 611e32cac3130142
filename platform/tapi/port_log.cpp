#include "platform/tapi/port_log.h"

#include "platform/os/file.h"

#include <fmt/format.h>

namespace tapi {
namespace {

// The port state in the numbers of the modem world: the length of the record, the control modes and the
// parity and stop-bit codes of a Windows COM port, which the people who read this log know.
constexpr int kStateLength = 28;
constexpr int kDtrEnable = 1;
constexpr int kRtsEnable = 1;
constexpr int kRtsHandshake = 2;
constexpr int kXon = 0x11;
constexpr int kXoff = 0x13;

int parityCode(serial::Parity parity)
{
    switch (parity) {
    case serial::Parity::Odd:
        return 1;
    case serial::Parity::Even:
        return 2;
    case serial::Parity::None:
        break;
    }
    return 0;
}

}  // namespace

std::string portLogText(const serial::LineFormat& format)
{
    const int parity = parityCode(format.parity);
    const int flowOut = format.xonXoff ? 1 : 0;
    std::string text;
    const auto line = [&text](std::string_view label, long value) { text += fmt::format("{}= {}\n", label, value); };
    line("_DCB Length    ", kStateLength);
    line("Baud Rate     ", format.baud);
    line("Binary Mode (ENABLE) ", 1);
    line("Parity Check  ", parity != 0 ? 1 : 0);
    line("CTS Out Flow  ", format.rtsCts ? 1 : 0);
    line("DSR Out Flow  ", 0);
    line("DTR Control   ", kDtrEnable);
    line("DSR Sensitivity ", 0);
    line("TX Continue on XOFF ", 0);
    line("XON/XOFF Out  ", flowOut);
    line("XON/XOFF In   ", flowOut);
    line("Error Char Replace ", 0);
    line("Null Discard  ", 0);
    line("RTS Control   ", format.rtsCts ? kRtsHandshake : kRtsEnable);
    line("Abort on Error ", 0);
    line("Reserved (WORD) ", 0);
    line("XON Limit     ", 0);
    line("XOFF Limit    ", 0);
    line("Byte Size     ", format.dataBits);
    line("Parity        ", parity);
    line("Stop Bits     ", format.stopBits == 2 ? 2 : 0);
    line("XON Char      ", kXon);
    line("XOFF Char     ", kXoff);
    line("Error Char    ", 0);
    line("EOF Char      ", 0);
    line("Event Char    ", 0);
    line("Reserved1 (WORD) ", 0);
    text += '\n';
    return text;
}

bool writePortLog(std::string_view path, const serial::LineFormat& format)
{
    auto log = platform::File::create(path);
    return log && log->write(portLogText(format));
}

bool appendPortError(std::string_view path, int error)
{
    auto log = platform::File::open(path, {.access = platform::Access::ReadWrite});
    const auto end = log ? log->size() : std::nullopt;
    return end && log->writeAt(*end, fmt::format("\nError = {}\n\n", error));
}

}  // namespace tapi
