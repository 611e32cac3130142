#pragma once

// The line as the exchange sees it: bytes with time limits, frames, and the two ways an exchange breaks off.

#include "comm/modem/line_driver.h"
#include "comm/modem/wire/frames.h"

namespace dialink {

/// The exchange ends after Canit; thrown by a read once a stop was requested, and by the protocol's own aborts.
struct CanitAbort {};
/// The carrier is gone: the session dials again.
struct LostCarrier {};

class ExchangeLine {
public:
    ExchangeLine(LineDriver& driver, int packetSize);

    /// A byte within `seconds`, or nothing. Throws CanitAbort on a stop request and LostCarrier when offline.
    [[nodiscard]] std::optional<std::uint8_t> read(int seconds);

    /// Throws LostCarrier. A stop request is noticed at the next read.
    void write(std::string_view piece);

    [[nodiscard]] modemwire::Read readHeader(modemwire::Header& header, bool allowFallback = false,
                                             int seconds = modemwire::FrameReader::kProtocolWait);
    [[nodiscard]] modemwire::Read readSubpacket(std::string& data, std::size_t limit, modemwire::FrameEnd& end);
    [[nodiscard]] char fallback() const { return reader_.fallback(); }

    /// The header buffer: a byte that a frame does not set keeps the value it had in the frame before.
    [[nodiscard]] modemwire::Header& header() { return header_; }
    [[nodiscard]] const modemwire::Header& received() const { return received_; }

    void sendHex(modemwire::Frame type);
    void sendBinary(modemwire::Frame type);
    void sendSubpacket(std::string_view data, modemwire::FrameEnd end);
    /// A binary header and its subpacket, in one piece.
    void sendData(modemwire::Frame type, std::string_view data, modemwire::FrameEnd end);
    void sendCanit() { write(modemwire::kCanit); }

    /// The peer's value; 0 is ignored and more than the buffers hold is cut.
    void setPacketSize(std::uint32_t size);
    [[nodiscard]] int packetSize() const { return packetSize_; }

    std::string attention;  ///< Of the other side; sent before asking again for a position.

    [[nodiscard]] const Channel& channel() const { return driver_.channel(); }
    [[nodiscard]] LineDriver& driver() { return driver_; }
    void pause(Centiseconds duration) const { channel().pause(duration); }

private:
    LineDriver& driver_;
    int packetSize_;
    modemwire::FrameReader reader_;
    modemwire::FrameWriter writer_;
    modemwire::Header header_;
    modemwire::Header received_;
};

}  // namespace dialink
