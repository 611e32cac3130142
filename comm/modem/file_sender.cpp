#include "comm/modem/file_transfer.h"

#include "platform/os/encoding.h"
#include "platform/os/file.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

#include <algorithm>

namespace dialink {
namespace {

using modemwire::Frame;
using modemwire::FrameEnd;
using modemwire::Read;

constexpr int kReceiverHeaders = 10;
constexpr int kFileOffers = 5;
constexpr int kTimeOuts = 5;
constexpr Centiseconds kBeforeRefusal{10};
constexpr std::uint8_t kBinaryTransfer = 1;
constexpr std::uint32_t kFileMode = 0100644;

constexpr std::size_t kShortBlock = 128;
constexpr std::size_t kLongBlock = 1024;
constexpr char kPadding = 0x1A;
/// Of each block, the header block and the EOT.
constexpr int kBlockTries = 10;

/// What a phase of the sending makes of a frame from the receiver.
struct Heard {
    enum class Then { Wait, Send, Other, End };
    Then then;
    Transfer result = Transfer::Done;

    /// Reads the next frame.
    static Heard wait() { return {Then::Wait}; }
    /// Sends again, or on.
    static Heard sendOn() { return {Then::Send}; }
    /// A frame that the phase does not expect.
    static Heard other() { return {Then::Other}; }
    static Heard end(Transfer result) { return {Then::End, result}; }
};

/// How a phase meets a receiver that stays silent or says what it does not expect.
struct Patience {
    /// What the last of kTimeOuts time-outs ends the transfer in.
    Transfer lastTimeOut;
    /// A garbled or unexpected frame: answered with ZNAK and waited on, or the phase sends again.
    bool nakOther;
};

// Silence after the file offer is a time-out, silence amid the data a file given up; the exchange tries either again.
constexpr Patience kOfferPatience{Transfer::TimedOut, false};
constexpr Patience kDataPatience{Transfer::Cancelled, true};

class Sender {
public:
    Sender(ExchangeLine& line, platform::File& file, std::string information, std::int64_t size)
        : line_(line), file_(file), information_(std::move(information)), size_(size)
    {}

    Transfer run()
    {
        for (int headers = 0;; ++headers) {
            if (headers == kReceiverHeaders)
                return Transfer::TimedOut;
            modemwire::Header header;
            const Read read = line_.readHeader(header, true);
            if (read == Read::Nak)
                return sendBlocks(line_.fallback());
            if (read == Read::Cancelled)
                return Transfer::Cancelled;
            if (read == Read::TimeOut)
                return Transfer::TimedOut;
            if (read != Read::Header) {
                line_.sendBinary(Frame::ZNAK);
                continue;
            }
            switch (header.type) {
            case Frame::ZRINIT: {
                const std::uint32_t buffer = header.bufferLength();
                block_ = static_cast<std::size_t>(line_.packetSize());
                if (buffer != 0)
                    block_ = std::min<std::size_t>(block_, buffer);
                return offer();
            }
            case Frame::ZNAK:
                return Transfer::Nak;
            case Frame::ZFERR:
                line_.sendHex(Frame::ZFERR);
                return Transfer::FileError;
            case Frame::ZCHALLENGE:
                line_.header().bytes = header.bytes;
                line_.sendBinary(Frame::ZACK);
                break;
            case Frame::ZCOMMAND:
                line_.header().setPosition(0);
                line_.sendBinary(Frame::ZRQINIT);
                break;
            default:
                line_.sendBinary(Frame::ZNAK);
                break;
            }
        }
    }

private:
    Transfer offer()
    {
        progress_.emplace(line_.channel(), name(), size_);
        int timeOuts = 0;
        for (int tries = 0; tries < kFileOffers; ++tries) {
            line_.header().bytes = {0, 0, 0, kBinaryTransfer};
            line_.sendBinary(Frame::ZFILE);
            line_.sendSubpacket(information_, FrameEnd::ZCRCW);
            const auto answered = awaitAnswer(kOfferPatience, timeOuts, [&](const modemwire::Header& header) -> Heard {
                switch (header.type) {
                case Frame::ZRINIT:
                    return Heard::wait();
                case Frame::ZSKIP:
                    return Heard::end(Transfer::Done);
                case Frame::ZRPOS:
                    return Heard::end(sendData(header.position()));
                case Frame::ZCRC:
                    line_.header().setPosition(~modemwire::crc16(leadingBytes(header.position()), 0xFFFF) & 0xFFFF);
                    line_.sendBinary(Frame::ZCRC);
                    return Heard::wait();
                default:
                    return Heard::other();
                }
            });
            if (answered)
                return *answered;
        }
        return Transfer::TimedOut;
    }

    /// The one wait for the receiver's answer to what a phase has just sent. The frames that end every phase alike are
    /// read here, the rest by `hear`. Empty when the phase is to send, again or on; `timeOuts` counts over the phase.
    template <class Hear>
    std::optional<Transfer> awaitAnswer(const Patience& patience, int& timeOuts, const Hear& hear)
    {
        for (;;) {
            modemwire::Header header;
            const Read read = line_.readHeader(header);
            if (read == Read::TimeOut)
                return ++timeOuts == kTimeOuts ? std::optional(patience.lastTimeOut) : std::nullopt;
            if (read == Read::Cancelled)
                return Transfer::Cancelled;
            const Heard heard = read == Read::Header ? hearEveryPhase(header, hear) : Heard::other();
            switch (heard.then) {
            case Heard::Then::Wait:
                continue;
            case Heard::Then::Send:
                return std::nullopt;
            case Heard::Then::End:
                return heard.result;
            case Heard::Then::Other:
                if (!patience.nakOther)
                    return std::nullopt;
                line_.sendBinary(Frame::ZNAK);
                continue;
            }
        }
    }

    template <class Hear>
    Heard hearEveryPhase(const modemwire::Header& header, const Hear& hear)
    {
        switch (header.type) {
        case Frame::ZABORT:
        case Frame::ZFIN:
            return Heard::end(Transfer::Cancelled);
        case Frame::ZFERR:
            line_.sendHex(Frame::ZFERR);
            return Heard::end(Transfer::FileError);
        default:
            return hear(header);
        }
    }

    [[nodiscard]] std::string leadingBytes(std::uint32_t count) const
    {
        std::string bytes(std::min<std::int64_t>(count, size_), '\0');
        const auto got = file_.readAt(0, bytes);
        return got ? bytes.substr(0, *got) : std::string();
    }

    Transfer readError()
    {
        line_.pause(kBeforeRefusal);
        refuseUntilAbort(line_);
        return Transfer::FileError;
    }

    Transfer sendData(std::uint32_t position)
    {
        std::string block;
        std::int64_t blockStart = -1;
        int timeOuts = 0;
        for (;;) {
            if (blockStart != position) {
                block.resize(block_);
                const auto got = file_.readAt(position, block);
                if (!got)
                    return readError();
                block.resize(*got);
                blockStart = position;
            }
            line_.header().setPosition(position);
            if (block.empty()) {
                line_.sendBinary(Frame::ZEOF);
            } else {
                line_.sendData(Frame::ZDATA, block, FrameEnd::ZCRCW);
                progress_->show(position + std::ssize(block));
            }
            const auto answered = awaitAnswer(kDataPatience, timeOuts, [&](const modemwire::Header& header) -> Heard {
                switch (header.type) {
                case Frame::ZACK:
                    position += static_cast<std::uint32_t>(block.size());
                    return Heard::sendOn();
                case Frame::ZRPOS:
                    position = header.position();
                    return Heard::sendOn();
                case Frame::ZRINIT:
                case Frame::ZSKIP:
                    return Heard::end(Transfer::Done);
                default:
                    return Heard::other();
                }
            });
            if (answered)
                return *answered;
        }
    }

    /// XMODEM after a NAK, YMODEM after 'C', YMODEM-G after 'G'. The first two answer each block before they read
    /// the next, and a block that goes out sooner is lost: each block waits for its answer. A YMODEM-G receiver
    /// answers no block, and its blocks follow one another.
    Transfer sendBlocks(char asked)
    {
        const bool withCrc = asked != modemwire::kNak;
        const bool streaming = asked == 'G';
        const std::size_t length =
            withCrc && line_.packetSize() >= static_cast<int>(kLongBlock) ? kLongBlock : kShortBlock;
        if (!progress_)
            progress_.emplace(line_.channel(), name(), size_);
        const auto sendBlock = [&](std::uint8_t number, std::string data, std::size_t size) {
            data.resize(size, number == 0 ? '\0' : kPadding);
            std::string out{size == kLongBlock ? modemwire::kStx : modemwire::kSoh, static_cast<char>(number),
                            static_cast<char>(255 - number)};
            out += data;
            if (withCrc) {
                const std::uint16_t crc = modemwire::crc16(data);
                out += static_cast<char>(crc >> 8);
                out += static_cast<char>(crc & 0xFF);
            } else {
                std::uint8_t sum = 0;
                for (const char byte : data)
                    sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(byte));
                out += static_cast<char>(sum);
            }
            line_.write(out);
        };
        // A YMODEM receiver takes the header block, and asks again with 'C' or 'G' before the data.
        if (withCrc && !headerTaken(asked, [&] { sendBlock(0, information_, kShortBlock); }))
            return Transfer::Cancelled;
        std::uint8_t number = 1;
        for (std::int64_t position = 0; position < size_; position += static_cast<std::int64_t>(length), ++number) {
            std::string data(length, '\0');
            const auto got = file_.readAt(position, data);
            if (!got)
                return readError();
            data.resize(*got);
            if (streaming)
                sendBlock(number, std::move(data), length);
            else if (!acknowledged(number == 1 ? asked : modemwire::kNak, [&] { sendBlock(number, data, length); }))
                return Transfer::Cancelled;
            progress_->show(std::min<std::int64_t>(position + length, size_));
        }
        // Only the ACK of the EOT says that the file came; a receiver may refuse the first EOT, to be sure of it.
        if (!acknowledged(modemwire::kNak, [&] { line_.write(std::string(1, modemwire::kEot)); }))
            return Transfer::Cancelled;
        return Transfer::Done;
    }

    /// The header block is acknowledged and then followed by 'C', which asks for the data; a NAK asks for it again.
    /// A YMODEM-G receiver, which asked with 'G', acknowledges nothing and asks for the data with a 'G' again.
    template <class Send>
    bool headerTaken(char asked, const Send& send)
    {
        const bool streaming = asked == 'G';
        for (int tries = 0; tries < kBlockTries; ++tries) {
            send();
            bool acknowledged = false;
            for (;;) {
                const auto byte = line_.readCounted();
                if (byte == modemwire::kCan)
                    return false;
                if (!byte || *byte == modemwire::kNak)
                    break;
                if (*byte == modemwire::kAck)
                    acknowledged = true;
                else if (*byte == asked && (acknowledged || streaming))
                    return true;
            }
        }
        return false;
    }

    /// What `send` wrote is sent again after a NAK, `again` or a wait in silence, ten times at most; a CAN gives the
    /// file up. A receiver that missed the first data block asks for it as it asked for the data.
    template <class Send>
    bool acknowledged(char again, const Send& send)
    {
        for (int tries = 0; tries < kBlockTries; ++tries) {
            send();
            for (;;) {
                const auto byte = line_.readCounted();
                if (!byte || *byte == modemwire::kNak || *byte == again)
                    break;
                if (*byte == modemwire::kAck)
                    return true;
                if (*byte == modemwire::kCan)
                    return false;
            }
        }
        return false;
    }

    [[nodiscard]] std::string_view name() const
    {
        return std::string_view(information_).substr(0, information_.find('\0'));
    }

    ExchangeLine& line_;
    platform::File& file_;
    std::string information_;
    std::int64_t size_;
    std::size_t block_ = 0;
    std::optional<TransferProgress> progress_;
};

}  // namespace

void refuseUntilAbort(ExchangeLine& line)
{
    for (int tries = 0; tries < kReceiverHeaders; ++tries) {
        line.sendHex(Frame::ZFERR);
        modemwire::Header header;
        Read read = line.readHeader(header);
        // The rest of a file that the sender streams on comes first.
        while (read == Read::Error)
            read = line.readHeader(header);
        if (read == Read::TimeOut)
            break;
        if (read == Read::Cancelled)
            line.giveUp(read);
        if (read == Read::Header && header.type == Frame::ZABORT)
            return;
    }
    // Neither side knows where the other stands in the file any more.
    throw CanitAbort{"Банк не ответил на отказ от файла"_dos};
}

Transfer sendFile(ExchangeLine& line, const std::string& path)
{
    const auto info = platform::fileInfo(path);
    auto file = info && !info->isFolder ? platform::File::open(path) : std::nullopt;
    if (!file) {
        // Not "sent": a file that cannot be read is the bank's to hear about.
        line.pause(kBeforeRefusal);
        refuseUntilAbort(line);
        return Transfer::FileError;
    }
    std::string information = info->name;
    information += '\0';
    information += formatText("%u %o %o", static_cast<std::uint64_t>(info->size),
                              static_cast<std::uint64_t>(info->modified), kFileMode);
    information += '\0';
    return Sender(line, *file, std::move(information), info->size).run();
}

}  // namespace dialink
