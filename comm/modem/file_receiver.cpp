#include "comm/modem/file_transfer.h"

#include "comm/parcel/incoming_answer.h"
#include "comm/parcel/parcel.h"
#include "comm/parcel/vocabulary.h"
#include "kernel/data/values/characters.h"
#include "platform/os/encoding.h"
#include "platform/os/format_text.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace dialink {
namespace {

using modemwire::Frame;
using modemwire::FrameEnd;
using modemwire::Read;

constexpr std::uint32_t kReceiveBuffer = 1024;
constexpr std::uint8_t kReceiverFlags = 0x27;
constexpr std::size_t kLongestAttention = 32;
constexpr int kAttempts = 10;
constexpr int kOffersBeforeAnswer = 5;
constexpr int kOffers = 10;
constexpr int kErrorsAtStart = 20;
constexpr int kErrorsAfterGood = 10;
constexpr int kFinishWait = 100;
constexpr int kFinishTail = 1;
constexpr std::size_t kLongestShownName = 64;
/// A streamed file goes to the disk in runs of this much: a write for each subpacket costs more than its reading.
constexpr std::size_t kWriteRun = std::size_t{1} << 16;

/// How an offer was answered.
enum class Offer { File, Finished, FileError, Failed, Unanswered };

struct Announcement {
    std::string name;
    std::int64_t length = -1;
};

Announcement parseInformation(std::string_view information)
{
    const std::size_t zero = information.find('\0');
    Announcement announcement{std::string(information.substr(0, zero))};
    if (zero != information.npos) {
        const std::string_view rest = information.substr(zero + 1);
        if (!rest.empty() && core::is_digit(rest.front()))
            announcement.length = core::leadingNumber(rest);
    }
    // Only the last component: the bank does not choose the folder.
    announcement.name = announcement.name.substr(announcement.name.find_last_of("/\\:") + 1);
    return announcement;
}

/// The checked data of a file on its way to the disk. It is handed on in runs, at the end of each frame and before
/// each acknowledgement; what it holds when it goes, on a cut or a skip too, is handed on then, so that a later
/// session goes on from all that came whole. Everything but the destructor throws parcel::Failure.
class PendingData {
public:
    explicit PendingData(parcel::IncomingAnswer& file) : file_(file) {}
    PendingData(const PendingData&) = delete;
    PendingData& operator=(const PendingData&) = delete;

    ~PendingData()
    {
        try {
            flush();
        } catch (...) {
            // The file keeps what had gone before: a later session asks for the rest from there.
        }
    }

    void add(std::uint32_t position, std::string_view bytes)
    {
        if (pending_.empty())
            start_ = position;
        pending_ += bytes;
        if (pending_.size() >= kWriteRun)
            flush();
    }

    void flush()
    {
        if (pending_.empty())
            return;
        try {
            file_.write(start_, pending_);
        } catch (...) {
            // What the file refused is not tried again when this goes.
            pending_.clear();
            throw;
        }
        pending_.clear();
    }

private:
    parcel::IncomingAnswer& file_;
    std::uint32_t start_ = 0;
    std::string pending_;
};

class Receiver {
public:
    Receiver(ExchangeLine& line, const std::string& folder, StoredNames& stored)
        : line_(line), folder_(folder), stored_(stored)
    {}

    Transfer run()
    {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            for (;;) {
                switch (offer()) {
                case Offer::File:
                    if (const Transfer file = receiveFile(); file != Transfer::Done)
                        return file;
                    continue;
                case Offer::Finished:
                case Offer::Unanswered:
                    return Transfer::Done;
                case Offer::FileError:
                    return Transfer::FileError;
                case Offer::Failed:
                    break;
                }
                break;
            }
        }
        return Transfer::Failed;
    }

private:
    void sendOffer()
    {
        modemwire::Header& header = line_.header();
        header.setBufferLength(kReceiveBuffer);
        header.setFlags(kReceiverFlags);
        line_.sendHex(Frame::ZRINIT);
    }

    void sendPosition(Frame type, std::uint32_t position)
    {
        line_.header().setPosition(position);
        line_.sendBinary(type);
    }

    Offer offer()
    {
        bool answered = false;
        for (int offers = 0; offers < (answered ? kOffers : kOffersBeforeAnswer);) {
            sendOffer();
            ++offers;
            for (bool waiting = true; waiting;) {
                waiting = false;
                modemwire::Header header;
                const Read read = line_.readHeader(header);
                if (read == Read::TimeOut || read == Read::Cancelled)
                    return Offer::Failed;
                if (read != Read::Header)
                    break;
                answered = true;
                switch (header.type) {
                case Frame::ZRQINIT:
                case Frame::ZEOF:
                case Frame::ZFERR:
                    line_.sendHex(Frame::ZABORT);
                    return Offer::FileError;
                case Frame::ZSINIT:
                    waiting = true;
                    // Its answer already goes escaped: the sender would not hear it else.
                    if (header.flags() & modemwire::flags::kEscapeControls)
                        line_.escapeControls();
                    if (FrameEnd end{}; line_.readSubpacket(line_.attention, kLongestAttention, end) == Read::Header &&
                                        end == FrameEnd::ZCRCW)
                        sendPosition(Frame::ZACK, 0);
                    else
                        line_.sendBinary(Frame::ZNAK);
                    break;
                case Frame::ZCOMPL:
                    waiting = true;
                    break;
                case Frame::ZFILE:
                    if (FrameEnd end{}; line_.readSubpacket(information_, static_cast<std::size_t>(line_.packetSize()),
                                                            end) == Read::Header &&
                                        end == FrameEnd::ZCRCW)
                        return Offer::File;
                    line_.sendBinary(Frame::ZNAK);
                    waiting = true;
                    break;
                case Frame::ZABORT:
                    sendPosition(Frame::ZACK, 0);
                    return Offer::Finished;
                case Frame::ZFIN:
                    finish();
                    return Offer::Finished;
                case Frame::ZCOMMAND:
                    return Offer::Finished;
                case Frame::ZFREECNT:
                    sendPosition(Frame::ZACK, 0);
                    waiting = true;
                    break;
                default:
                    break;
                }
            }
        }
        return Offer::Unanswered;
    }

    void finish()
    {
        sendPosition(Frame::ZFIN, 0);
        const auto deadline = line_.channel().timer().start(Centiseconds(kFinishWait * 100));
        while (!deadline.expired()) {
            if (line_.read(kFinishWait) == 'O') {
                (void)line_.read(kFinishTail);
                break;
            }
        }
        sendPosition(Frame::ZACK, 0);
    }

    void refuse() { refuseUntilAbort(line_); }

    void askFor(std::uint32_t position)
    {
        std::string attention;
        for (const char byte : line_.attention)
            if (byte != '\xDD' && byte != '\xDE')
                attention += byte;
        if (!attention.empty())
            line_.write(attention);
        sendPosition(Frame::ZRPOS, position);
    }

    Transfer receiveFile()
    {
        line_.beginFile();
        const Transfer received = receiveAnnounced();
        line_.endFile();
        return received;
    }

    Transfer receiveAnnounced()
    {
        const Announcement announced = parseInformation(information_);
        std::optional<parcel::IncomingAnswer> file;
        try {
            if (announced.length < 0)
                throw parcel::Failure("no length");
            file.emplace(parcel::Header()
                             .add(parcel::item::kFile, announced.name)
                             .add(parcel::item::kBinLength, announced.length),
                         folder_, parcel::Delivery::WhenWhole);
        } catch (const parcel::Failure&) {
            refuse();
            return Transfer::Failed;
        }

        TransferProgress progress(line_.channel(), announced.name, announced.length);
        auto position = static_cast<std::uint32_t>(file->receivedSize());
        PendingData pending(*file);
        sendPosition(Frame::ZRPOS, position);
        for (int errors = kErrorsAtStart; errors > 0;) {
            modemwire::Header header;
            const Read read = line_.readHeader(header);
            if (read == Read::TimeOut || read == Read::Error) {
                --errors;
                askFor(position);
                continue;
            }
            if (read != Read::Header)
                return Transfer::Failed;
            switch (header.type) {
            case Frame::ZDATA:
                if (header.position() != position) {
                    --errors;
                    askFor(position);
                    break;
                }
                for (bool more = true; more;) {
                    if (line_.skipPressed()) {
                        line_.endFile();
                        progress.skipped();
                        refuse();
                        return Transfer::Failed;
                    }
                    FrameEnd end{};
                    const Read data =
                        line_.readSubpacket(subpacket_, static_cast<std::size_t>(line_.packetSize()), end);
                    if (data == Read::Cancelled)
                        return Transfer::Failed;
                    if (data != Read::Header) {
                        --errors;
                        askFor(position);
                        break;
                    }
                    const bool answered = end == FrameEnd::ZCRCQ || end == FrameEnd::ZCRCW;
                    try {
                        pending.add(position, subpacket_);
                        if (answered || end == FrameEnd::ZCRCE)
                            pending.flush();
                    } catch (const parcel::Failure&) {
                        refuse();
                        return Transfer::FileError;
                    }
                    position += static_cast<std::uint32_t>(subpacket_.size());
                    errors = kErrorsAfterGood;
                    progress.show(position);
                    more = end == FrameEnd::ZCRCG || end == FrameEnd::ZCRCQ;
                    if (answered)
                        sendPosition(Frame::ZACK, position);
                }
                break;
            case Frame::ZEOF:
                if (header.position() != position)
                    break;
                try {
                    pending.flush();
                } catch (const parcel::Failure&) {
                    refuse();
                    return Transfer::FileError;
                }
                return store(*file, announced, progress);
            case Frame::ZFERR:
                line_.sendHex(Frame::ZABORT);
                return Transfer::Failed;
            default:
                return Transfer::Failed;
            }
        }
        return Transfer::Failed;
    }

    /// The bank takes a file for delivered once it hears the next offer, and it may send files that it never asks
    /// a row for (what its archives unpack has none). So a file is on the disk for good before that offer, and nothing
    /// takes it away for want of a row. Storing a file, in this order:
    /// 1. its bytes, under the partial file's name;   a stop here leaves it partial: the next call goes on where it
    ///                                                stopped
    /// 2. the partial file synced;                    a stop here too
    /// 3. for a name of the folder's counter only (the bank's name is taken by other bytes, or unfit for a row):
    ///    that name recorded, synced;                 a stop here leaves a record of a name that holds other bytes,
    ///                                                or none: the resend draws a name anew
    /// 4. the rename to its name, folder synced;      the file is there for good, and the resend that a stop before
    ///                                                the offer brings meets the same bytes under that name: its
    ///                                                partial copy goes, and the file is taken as it is
    /// 5. the offer: the bank has the file for delivered, and asks for its row with query 3, or never
    /// 6. at query 3 the row (exchange.cpp), then the record of step 3 removed;   a stop before the row leaves the
    ///                                                file without one, which a later query 3 of the same file, after
    ///                                                its resend, queues once
    Transfer store(parcel::IncomingAnswer& file, const Announcement& announced, const TransferProgress& progress)
    {
        try {
            std::ignore = file.store();
            stored_[announced.name] = {.name = file.storedName(), .nameRecord = file.nameRecord()};
        } catch (const parcel::Failure&) {
            refuse();
            return Transfer::FileError;
        }
        progress.finish();
        return Transfer::Done;
    }

    ExchangeLine& line_;
    const std::string& folder_;
    StoredNames& stored_;
    std::string information_;
    std::string subpacket_;
};

}  // namespace

Transfer receiveFiles(ExchangeLine& line, const std::string& folder, StoredNames& stored)
{
    return Receiver(line, folder, stored).run();
}

TransferProgress::TransferProgress(const Channel& channel, std::string_view name, std::int64_t length)
    : channel_(channel), length_(length)
{
    // The name is the bank's: a control byte in it would steer the window.
    std::string shown;
    for (const char byte : name.substr(0, kLongestShownName))
        shown += static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F ? '?' : byte;
    channel_.startLine();
    channel_.print(shown + "  ");
    channel_.print("0% \b\b\b");
}

void TransferProgress::show(std::int64_t position)
{
    const std::int64_t divisor = std::max<std::int64_t>(length_ / 100, 1);
    const std::int64_t percent = std::min<std::int64_t>(position / divisor, 100);
    if (percent == std::exchange(shown_, percent))
        return;
    const std::string text = formatText("%i%%", percent);
    channel_.print(text + std::string(text.size(), '\b'));
}

void TransferProgress::finish() const
{
    channel_.print("100%   ");
}

void TransferProgress::skipped() const
{
    channel_.print("пропущен\r\n"_dos);
}

}  // namespace dialink
