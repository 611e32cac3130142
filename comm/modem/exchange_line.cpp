/*
 * Turns the driver's raw bytes into counted frame reads and checked frame writes. The frame reader
 * draws its bytes through fetch, which also asks about stops, skips and the carrier and leaves by
 * an exception when the exchange cannot go on. Results of frame reads pass through counted, which
 * watches for silence. Outgoing headers share one buffer: the caller sets position or flags first,
 * and the send methods fill in the type.
 */
#include "comm/modem/exchange_line.h"

#include "platform/os/encoding.h"
#include "platform/os/format_text.h"

#include <algorithm>
#include <cstdint>

namespace dialink {

using modemwire::Frame;
using modemwire::Read;

namespace {

constexpr std::chrono::milliseconds kSkipAskedWhileWaiting{250};

}  // namespace

// A wait of 0 or less becomes 1 second. The reader's callback holds this object's address, so the
// object must stay where it was built.
ExchangeLine::ExchangeLine(LineDriver& driver, int packetSize, int wait)
    : driver_(driver), packetSize_(packetSize), wait_(std::max(wait, 1)),
      reader_([this](int seconds) { return fetch(seconds); })
{}

std::string_view ExchangeLine::fetch(int seconds)
{
    // What has come is taken at once, as much as there is.
    if (channel().stopRequested())
        throw CanitAbort();
    askSkip();
    if (const std::string_view come = driver_.takeBuffered(); !come.empty())
        return come;
    // At least one second, so fetch(0) still waits.
    const auto deadline = channel().timer().start(Centiseconds(std::int64_t{std::max(seconds, 1)} * 100));
    for (;;) {
        if (channel().stopRequested())
            throw CanitAbort();
        // In a file the button is asked on through a wait too, so that a press then is kept for the next piece.
        auto wait = std::max(deadline.left(), std::chrono::milliseconds(1));
        if (inFile_)
            wait = std::min(wait, kSkipAskedWhileWaiting);
        askSkip();
        if (const auto byte = driver_.readByte(wait)) {
            // The returned view points into fetched_ and holds only until a later fetch refills
            // it.
            fetched_.assign(1, static_cast<char>(*byte));
            fetched_ += driver_.takeBuffered();
            return fetched_;
        }
        if (channel().stopRequested())
            throw CanitAbort();
        // Asked after the stop, so a stop that coincides with a lost line ends as CanitAbort, not
        // LostCarrier.
        if (!driver_.isOnline())
            throw LostCarrier();
        if (deadline.expired())
            return {};
    }
}

void ExchangeLine::beginFile()
{
    (void)channel().skipRequested();
    inFile_ = true;
    skipPressed_ = false;
}

bool ExchangeLine::skipPressed()
{
    askSkip();
    return skipPressed_;
}

void ExchangeLine::askSkip()
{
    // skipRequested stands first so that it is called even after a press is noted; a later false
    // cannot clear the press.
    if (inFile_)
        skipPressed_ = channel().skipRequested() || skipPressed_;
}

void ExchangeLine::write(std::string_view piece)
{
    if (!driver_.writeBlock(piece) && !driver_.isOnline())
        throw LostCarrier();
    if (!driver_.isOnline())
        throw LostCarrier();
}

Read ExchangeLine::readHeader(modemwire::Header& header, bool allowFallback)
{
    const std::size_t garbage = static_cast<std::size_t>(packetSize_) * 2 + 10;
    const Read result = counted(reader_.readHeader(header, garbage, allowFallback, wait_));
    if (result == Read::Header)
        received_ = header;
    // Callers meet a ZCAN frame and Read::Cancelled as one case; received_ still holds the frame.
    if (result == Read::Header && header.type == Frame::ZCAN)
        return Read::Cancelled;
    return result;
}

Read ExchangeLine::readSubpacket(std::string& data, std::size_t limit, modemwire::FrameEnd& end)
{
    return counted(reader_.readSubpacket(data, limit, end, wait_));
}

std::optional<std::uint8_t> ExchangeLine::readCounted()
{
    const std::optional<std::uint8_t> byte = reader_.readByte(wait_);
    (void)counted(byte ? Read::Header : Read::TimeOut);
    return byte;
}

Read ExchangeLine::counted(Read read)
{
    // A damaged frame also breaks the row: four time-outs, an error and four more time-outs go on,
    // five time-outs together do not.
    if (read != Read::TimeOut)
        silentWaits_ = 0;
    else if (++silentWaits_ == kSilentWaits)
        giveUp(read);
    return read;
}

void ExchangeLine::giveUp(Read read) const
{
    if (read == Read::Cancelled)
        throw CanitAbort{"Банк прервал обмен"_dos};
    throw CanitAbort{formatText("Банк не отвечает %d с"_dos, wait_)};
}

void ExchangeLine::sendHex(Frame type)
{
    header_.type = type;
    write(writer_.hexHeader(header_));
}

void ExchangeLine::sendBinary(Frame type)
{
    header_.type = type;
    write(writer_.binaryHeader(header_));
}

void ExchangeLine::sendSubpacket(std::string_view data, modemwire::FrameEnd end)
{
    write(writer_.subpacket(data, end));
}

void ExchangeLine::sendData(Frame type, std::string_view data, modemwire::FrameEnd end)
{
    header_.type = type;
    write(writer_.binaryHeader(header_) + writer_.subpacket(data, end));
}

void ExchangeLine::setPacketSize(std::uint32_t size)
{
    // Cut while still unsigned: 4294967295 cast to int first would come out negative.
    if (size != 0)
        packetSize_ = static_cast<int>(std::min<std::uint32_t>(size, modemwire::kLargestSubpacket));
}

}  // namespace dialink
