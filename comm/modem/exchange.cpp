#include "comm/modem/exchange.h"

#include "comm/modem/exchange_line.h"
#include "comm/modem/file_transfer.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"
#include "platform/os/encoding.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

#include <algorithm>

namespace dialink {
namespace {

using contracts::QueueResult;
using modemwire::Frame;
using modemwire::FrameEnd;
using modemwire::Read;

using namespace modemwire::flags;

enum QueryCode { kNextOutgoing = 1, kMarkSent = 2, kAppendReceived = 3, kNoQuery = 4 };

constexpr Centiseconds kSettle{10};
constexpr int kFileAttempts = 10;
constexpr int kEndOfFileTries = 10;
constexpr int kHandshakeSilences = 5;
constexpr std::size_t kBuffer = modemwire::kLargestSubpacket + 2;

/// Where the name of a received file stands in the bank's line, which a wide length moves on by one.
constexpr std::size_t kNamePosition = 20;
constexpr std::size_t kNameWidth = 12;
constexpr std::size_t kIdPosition = 33;

enum class Outcome { Refused = 0, Done = 1, Answered = -5, Failed = -2, FileError = 12 };

class Exchange {
public:
    Exchange(LineDriver& driver, const LineSettings& settings)
        : line_(driver, settings.packetSize, settings.lineWait), settings_(settings), block_(driver.channel().block())
    {}

    void run()
    {
        handshake();
        commandLoop();
    }

    ExchangeLine& line() { return line_; }

private:
    void sendNumbered(Frame type, std::uint8_t flags, std::uint32_t number)
    {
        line_.header().setFlags(flags);
        line_.header().setNumber(number);
        line_.sendHex(type);
    }

    void offerPacketSize()
    {
        line_.header().setNumber(static_cast<std::uint32_t>(line_.packetSize()));
        line_.sendHex(Frame::ZSINIT);
    }

    /// Throws CanitAbort when the host cancels, or stays silent through several waits.
    void handshake()
    {
        bool requested = false;
        for (int silences = 0;;) {
            modemwire::Header header;
            const Read read = line_.readHeader(header);
            if (read == Read::Cancelled || (read == Read::TimeOut && ++silences == kHandshakeSilences))
                line_.giveUp(read);
            if (read == Read::TimeOut && requested)
                offerPacketSize();
            if (read != Read::Header)
                continue;
            switch (header.type) {
            case Frame::ZRQINIT:
                offerPacketSize();
                requested = true;
                break;
            case Frame::ZACK:
                if (header.flags() & kPacketSizeMark) {
                    line_.setPacketSize(header.number());
                    return;
                }
                offerPacketSize();
                break;
            case Frame::ZNAK:
                if (header.flags() & kPacketSizeMark)
                    offerPacketSize();
                break;
            default:
                break;
            }
        }
    }

    void commandLoop()
    {
        for (;;) {
            modemwire::Header header;
            const Read read = line_.readHeader(header);
            if (read == Read::TimeOut || read == Read::Cancelled)
                line_.giveUp(read);
            if (read != Read::Header)
                continue;
            switch (header.type) {
            case Frame::ZRQINIT:
                handshake();
                break;
            case Frame::ZACK:
                if (header.flags() & kPacketSizeMark)
                    line_.setPacketSize(header.number());
                break;
            case Frame::ZFILE:
                (void)receiveFiles(line_, settings_.receiveFolder, stored_);
                break;
            case Frame::ZABORT:
                line_.sendBinary(Frame::ZACK);
                break;
            case Frame::ZFIN:
                line_.sendCanit();
                return;
            case Frame::ZFERR:
                line_.sendHex(Frame::ZABORT);
                break;
            case Frame::ZCOMMAND:
                takeCommand(header);
                break;
            default:
                break;
            }
        }
    }

    void takeCommand(const modemwire::Header& command)
    {
        const std::uint32_t number = command.number();
        if (!(command.flags() & kCommandMark)) {
            sendNumbered(Frame::ZNAK, kRefused, number);
            return;
        }
        flags_ = command.flags();
        std::string data;
        for (;;) {
            FrameEnd end{};
            const Read read = line_.readSubpacket(data, static_cast<std::size_t>(line_.packetSize()), end);
            if (read == Read::TimeOut)
                continue;
            if (read == Read::Cancelled)
                line_.giveUp(read);
            if (read == Read::Error) {
                sendNumbered(Frame::ZFERR, kRefused, number);
                return;
            }
            break;
        }
        switch (runCommand(number, data)) {
        case Outcome::Done:
            sendNumbered(Frame::ZCOMPL, kCommandDone, counter_);
            ++counter_;
            break;
        case Outcome::Refused:
            sendNumbered(Frame::ZCOMPL, kRefused, number);
            if (files_)
                ++counter_;
            break;
        default:
            break;
        }
    }

    Outcome runCommand(std::uint32_t number, std::string_view data)
    {
        if (number != counter_)
            return Outcome::Refused;
        if (flags_ & kShowText) {
            files_ = false;
            showText(data);
            return Outcome::Done;
        }
        if (flags_ & kSendFiles) {
            files_ = true;
            return sendFiles(data.substr(0, data.find('\0')));
        }
        if (flags_ & kQuery) {
            files_ = false;
            return query(number, data);
        }
        return Outcome::Done;
    }

    void showText(std::string_view data) const
    {
        if (data.empty())
            return;
        const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(data[0]), data.size() - 1);
        std::string shown;
        for (const char byte : data.substr(1, length)) {
            if (byte == '\n')
                shown += "\r\n";
            else if (byte == '\b')
                shown += "\b \b";
            else
                shown += byte;
        }
        line_.channel().print(shown);
    }

    // Send files

    /// A name with an extension, wildcards allowed, and nothing that leads out of the send folder.
    static bool isSendMask(std::string_view mask)
    {
        const std::size_t dot = mask.rfind('.');
        return !mask.empty() && mask.find_first_of("/\\:") == mask.npos && platform::isPlainFileName(mask) &&
               dot != mask.npos && dot != 0 && dot + 1 < mask.size();
    }

    Outcome sendFiles(std::string_view mask)
    {
        const bool wildcards = mask.find_first_of("*?") != mask.npos;
        if (!isSendMask(mask) || (!wildcards && !platform::isFile(settings_.sendFolder + std::string(mask))))
            return Outcome::Refused;
        for (const platform::FileInfo& match : platform::listFolder(settings_.sendFolder, mask)) {
            if (match.isFolder)
                continue;
            if (const Outcome sent = sendOne(settings_.sendFolder + match.name); sent != Outcome::Done)
                return sent;
        }
        line_.pause(kSettle);
        return Outcome::Done;
    }

    void announce()
    {
        line_.header().setFlags(kFileAnnouncement);
        line_.sendHex(Frame::ZFILE);
        line_.sendSubpacket({}, FrameEnd::ZCRCW);
    }

    Outcome sendOne(const std::string& path)
    {
        announce();
        for (int failures = 0;;) {
            const Transfer sent = sendFile(line_, path);
            if (sent == Transfer::Nak) {
                announce();
                continue;
            }
            if (sent == Transfer::Cancelled || sent == Transfer::TimedOut) {
                if (++failures == kFileAttempts)
                    return Outcome::Refused;
                announce();
                continue;
            }
            if (sent == Transfer::FileError)
                return Outcome::FileError;
            break;
        }
        line_.channel().print("100%   ");
        for (int tries = 0; tries < kEndOfFileTries; ++tries) {
            line_.sendBinary(Frame::ZABORT);
            modemwire::Header header;
            const Read read = line_.readHeader(header);
            if (read == Read::TimeOut)
                line_.giveUp(read);
            if (read == Read::Header && header.type == Frame::ZACK)
                break;
        }
        line_.pause(kSettle);
        return Outcome::Done;
    }

    // Queries

    /// The file that the bank offered under this name, found as a path is: the exact name first, then the first
    /// offered name that differs from it only in letter case. A bank whose own folders do not tell case apart may
    /// spell a name in its line otherwise than in its offer.
    StoredNames::iterator storedUnder(const std::string& named)
    {
        if (const auto exact = stored_.find(named); exact != stored_.end())
            return exact;
        const std::string folded = platform::foldedName(named);
        return std::find_if(stored_.begin(), stored_.end(),
                            [&](const auto& offered) { return platform::foldedName(offered.first) == folded; });
    }

    /// The bank's line with the name under which its file was stored, and that file; nothing unless it came whole
    /// in this session and is in the receive folder: the bank takes the answer for delivered, and a row without its
    /// file would lose it.
    std::optional<std::pair<std::string, StoredFile*>> withStoredName(std::string text)
    {
        const std::size_t at =
            text.size() > kIdPosition && !core::is_digit(text[kIdPosition]) ? kNamePosition + 1 : kNamePosition;
        if (text.size() < at + kNameWidth)
            return std::nullopt;
        const std::string named = core::stripRight(text.substr(at, kNameWidth));
        const auto stored = storedUnder(named);
        if (stored == stored_.end() || !platform::isFile(settings_.receiveFolder + stored->second.name))
            return std::nullopt;
        if (stored->second.name != named) {
            std::string field = stored->second.name;
            field.resize(kNameWidth, ' ');
            text.replace(at, kNameWidth, field);
        }
        return std::pair(std::move(text), &stored->second);
    }

    /// Queues the bank's line. Once a row names the file, a resend is known by the row, and the record of its name
    /// may go.
    bool appendReceived(const std::string& text)
    {
        const auto line = withStoredName(text);
        if (!line || !block_.appendReceived || block_.appendReceived(line->first) != QueueResult::Done)
            return false;
        if (std::string& record = line->second->nameRecord; !record.empty() && platform::removeFile(record))
            record.clear();
        return true;
    }

    Outcome query(std::uint32_t number, std::string_view data)
    {
        const int length = data.empty() ? 0 : static_cast<std::uint8_t>(data[0]);
        const int code = data.size() > 1 ? static_cast<std::uint8_t>(data[1]) : 0;
        const std::string text(data.size() > 3 && length > 2 ? data.substr(3, static_cast<std::size_t>(length - 2))
                                                             : std::string_view());
        std::size_t answer = 0;
        switch (code) {
        case kNextOutgoing: {
            const std::string next = block_.nextOutgoing ? block_.nextOutgoing() : std::string();
            if (!next.empty()) {
                sendBuffer_.replace(0, next.size() + 1, next + '\0');
                answer = next.size() + 1;
            }
            break;
        }
        case kMarkSent:
            answer = block_.markSent && block_.markSent(text) == QueueResult::Done;
            break;
        case kAppendReceived:
            answer = appendReceived(text);
            break;
        case kNoQuery:
            answer = 1;
            break;
        default:
            throw CanitAbort{formatText("Неизвестный запрос банка (%d)"_dos, code)};
        }
        if (answer == 0) {
            sendNumbered(Frame::ZNAK, kQueryAnswer, number);
            ++counter_;
            return Outcome::Answered;
        }
        answer = std::min(answer, kBuffer - 2);
        sendBuffer_.insert(sendBuffer_.begin(), static_cast<char>(answer & 0xFF));
        sendBuffer_.resize(kBuffer);
        const Outcome settled = deliver(number, std::string_view(sendBuffer_).substr(0, answer + 1));
        line_.pause(kSettle);
        return settled;
    }

    Outcome deliver(std::uint32_t number, std::string_view answer)
    {
        for (bool send = true;;) {
            if (send) {
                line_.header().setFlags(kQueryAnswer);
                line_.header().setNumber(number);
                line_.sendBinary(Frame::ZDATA);
                line_.sendSubpacket(answer, FrameEnd::ZCRCE);
            }
            send = false;
            modemwire::Header header;
            const Read read = line_.readHeader(header);
            // Nothing is sent again on a time-out; a host that answers late is still heard, until the line has been
            // silent for as many waits as anywhere else.
            if (read == Read::TimeOut)
                continue;
            if (read == Read::Cancelled)
                return Outcome::Failed;
            if (read == Read::Header && (header.type == Frame::ZACK || header.type == Frame::ZCOMPL)) {
                if (!(header.flags() & kCommandMark))
                    continue;
                if (header.flags() & kAcknowledged) {
                    const std::uint32_t acknowledged = header.number();
                    if (acknowledged > counter_)
                        return Outcome::Failed;
                    sendNumbered(Frame::ZCOMPL, kAnswerTaken, acknowledged);
                    if (acknowledged < counter_)
                        continue;
                    ++counter_;
                    return Outcome::Answered;
                }
                if (header.flags() & kAnswerRefused) {
                    ++counter_;
                    return Outcome::Failed;
                }
                continue;
            }
            if (read == Read::Header && header.type == Frame::ZFERR) {
                send = true;
                continue;
            }
            if (read == Read::Header && header.type == Frame::ZCOMMAND) {
                if (header.number() >= counter_) {
                    send = true;
                    continue;
                }
                sendNumbered(Frame::ZNAK, 0, header.number());
                line_.channel().print("\r\nКРИТИЧЕСКАЯ ОШИБКА!!!\r\n"_dos);
                throw CanitAbort{"Банк повторил выполненную команду"_dos};
            }
            sendNumbered(Frame::ZFERR, kQueryAnswer, counter_);
        }
    }

    ExchangeLine line_;
    const LineSettings& settings_;
    const contracts::SeansBlock& block_;
    std::uint32_t counter_ = 0;
    std::uint8_t flags_ = 0;
    bool files_ = false;
    std::string sendBuffer_ = std::string(kBuffer, '\0');
    StoredNames stored_;
};

}  // namespace

ExchangeResult lineExchange(LineDriver& driver, const LineSettings& settings)
{
    if (!checkLineParams(settings)) {
        driver.close();
        return ExchangeResult::BadParameters;
    }
    const Channel& channel = driver.channel();
    bool lost = false;
    std::optional<std::string> failure;
    Exchange exchange(driver, settings);
    try {
        exchange.run();
    } catch (const CanitAbort& abort) {
        failure = abort.reason;
        try {
            exchange.line().sendCanit();
        } catch (const LostCarrier&) {
            lost = true;
        }
    } catch (const LostCarrier&) {
        lost = true;
    }
    driver.close();
    if (channel.stopRequested())
        return ExchangeResult::Stopped;
    if (lost)
        return ExchangeResult::CarrierLost;
    if (failure) {
        // The last lines of the window are what the user is told of a failed session.
        channel.print(formatText("\r\n\033[1m%s\033[0m\r\n", *failure));
        return ExchangeResult::Failed;
    }
    return ExchangeResult::Ended;
}

}  // namespace dialink
