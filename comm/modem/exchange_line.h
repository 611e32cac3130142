#pragma once

// The line as the exchange sees it: bytes with time limits, frames, and the two ways an exchange breaks off.

#include "comm/modem/line_driver.h"
#include "comm/modem/wire/frames.h"

namespace dialink {

/// The exchange ends after Canit; thrown by a read once a stop was requested, and by the protocol's own aborts,
/// which say why for the user (cp866). A stop needs no reason.
struct CanitAbort {
    std::string reason;
};
/// The carrier is gone: the session dials again.
struct LostCarrier {};

class ExchangeLine {
public:
    /// `wait` is the limit in seconds for each byte of the protocol.
    ExchangeLine(LineDriver& driver, int packetSize, int wait = modemwire::FrameReader::kProtocolWait);

    /// A byte within `seconds`, or nothing. Throws CanitAbort on a stop request and LostCarrier when offline.
    [[nodiscard]] std::optional<std::uint8_t> read(int seconds) { return reader_.readByte(seconds); }
    /// A byte outside any frame within the wait, or nothing; a wait that passed in silence counts as those of the
    /// headers do, below.
    [[nodiscard]] std::optional<std::uint8_t> readCounted();
    [[nodiscard]] int wait() const { return wait_; }

    /// Throws LostCarrier. A stop request is noticed at the next read.
    void write(std::string_view piece);

    /// Both end the exchange with Canit after kSilentWaits waits in a row that passed without a byte, whatever the
    /// reader would have done after each of them: counts of tries are for damaged frames, not for a silent line.
    /// readCounted's waits are in the same row.
    [[nodiscard]] modemwire::Read readHeader(modemwire::Header& header, bool allowFallback = false);
    [[nodiscard]] modemwire::Read readSubpacket(std::string& data, std::size_t limit, modemwire::FrameEnd& end);
    static constexpr int kSilentWaits = 5;

    /// Ends the exchange after a wait that passed in silence, or after the other side's cancel, saying which.
    [[noreturn]] void giveUp(modemwire::Read read) const;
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
    /// For the rest of the exchange, as a sender asks in its ZSINIT.
    void escapeControls() { writer_.escapeControls(); }

    /// The peer's value; 0 is ignored and more than the buffers hold is cut.
    void setPacketSize(std::uint32_t size);
    [[nodiscard]] int packetSize() const { return packetSize_; }

    std::string attention;  ///< Of the other side; sent before asking again for a position.

    /// The skip button serves the file that moves: a press made before it began is not for it. The window keeps the
    /// button lit while it is asked, so it is asked at every block of the file that comes, besides before every
    /// subpacket.
    void beginFile();
    void endFile() { inFile_ = false; }
    /// True once the user asked to skip the file that moves.
    [[nodiscard]] bool skipPressed();

    [[nodiscard]] const Channel& channel() const { return driver_.channel(); }
    [[nodiscard]] LineDriver& driver() { return driver_; }
    void pause(Centiseconds duration) const { channel().pause(duration); }

private:
    /// What has come, at least a byte, within `seconds`; the stop is asked at each block.
    [[nodiscard]] std::string_view fetch(int seconds);
    void askSkip();
    [[nodiscard]] modemwire::Read counted(modemwire::Read read);

    LineDriver& driver_;
    int packetSize_;
    int wait_;
    std::string fetched_;
    modemwire::FrameReader reader_;
    modemwire::FrameWriter writer_;
    modemwire::Header header_;
    modemwire::Header received_;
    int silentWaits_ = 0;
    bool inFile_ = false;
    bool skipPressed_ = false;
};

}  // namespace dialink
