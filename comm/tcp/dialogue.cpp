/*
 * Holds one session with the bank: it sends the login and then lets each parcel that arrives
 * decide the next step. follow handles the events that keep the session going, and conclude the
 * one that ends it. An outgoing document stays in document_ from its offer until it is marked or
 * the next one is offered, and documentSent_ tells whether its last packet has gone out. An
 * incoming answer lives in answer_ from its announcement until it is queued or skipped. Helpers
 * report trouble by throwing Failure, which run prints, logs and turns into false.
 */
#include "comm/tcp/dialogue.h"

#include "comm/parcel/frame.h"
#include "comm/parcel/vocabulary.h"
#include "platform/os/format_text.h"

#include <system_error>

namespace tcplink {
namespace {

namespace item = parcel::item;
namespace to_bank = parcel::to_bank;
namespace to_client = parcel::to_client;
using contracts::QueueResult;
using parcel::Failure;
using parcel::Header;
using parcel::Parcel;

constexpr std::int64_t kPacketSize = 16000;

/// In place of a receipt, for a document whose type the bank does not take.
constexpr std::string_view kRefusedId = "********";

constexpr std::string_view kClearScreen = "\033[2J";
constexpr std::string_view kSendingBanner = "\n\n\n\r\n\033[1m Выполняется передача сообщений \033[0m\r\n"_dos;
constexpr std::string_view kNothingToSend = "\r\n     Сообщения отсутствуют"_dos;
constexpr std::string_view kReceivingBanner = "\r\n\r\n\033[1m Выполняется прием сообщений \033[0m\r\n"_dos;
constexpr std::string_view kFarewell = "\r\n\r\n\033[1m До свидания, сеанс завершен.\033[0m"_dos;
constexpr std::string_view kAccessRefused =
    "\r\n\r\n\033[1m В доступе отказано.\n"
    "\033[33m (Обратитесь к администраторам системы для выяснения причин отказа)\033[0m"_dos;
constexpr std::string_view kAccessBlocked =
    "\r\n\r\n\033[1m Доступ блокирован.\n"
    "\033[33m (Обратитесь к администраторам системы для выяснения причин отказа в доступе)\033[0m"_dos;

std::string bankIdOf(const Parcel& receipt)
{
    const auto id = receipt.header.find(item::kReceiptId);
    if (!id)
        throw Failure("session header recvid not found");
    // Pads on the left with zeros to exactly kBankIdLength characters. If that were 8, the id 123
    // would give eleven characters, and dropping the first three leaves 00000123. Of an id that is
    // too long, the last kBankIdLength characters remain.
    return (std::string(contracts::kBankIdLength, '0') + *id).substr(id->size());
}

Failure sendFileFailure(std::string_view action)
{
    // Fetched first, before the formatting below can disturb the system's last error.
    const int number = platform::lastErrorNumber();
    return Failure(formatText("error %s sendFile errno %d [%s]", action, number,
                              platform::dosFromUtf8(std::generic_category().message(number))));
}

}  // namespace

bool Dialogue::run(const std::function<std::string()>& makeLogin)
{
    try {
        block_.print(kClearScreen);
        send({to_bank::kLogin, Header().add(item::kClient, block_.login), makeLogin()});
        for (;;) {
            const Parcel parcel = receive();
            if (!follow(parcel))
                return conclude(parcel);
        }
    } catch (const Failure& failure) {
        // Also on the screen: a session window that closes by itself leaves that as the reason.
        block_.print(formatText("\r\n\033[1mFAILED: %s\033[0m\r\n", failure.what()));
        log_.write(failure.what());
        return false;
    }
}

void Dialogue::send(const Parcel& parcel)
{
    parcel::sendFrame(connection_.socket, connection_.wait, parcel::toPayload(parcel));
}

Parcel Dialogue::receive()
{
    const auto payload =
        connection_.coder.decode(parcel::receiveFrame(connection_.socket, connection_.wait, parcel::kLongestBankFrame));
    if (!payload)
        throw Failure("recv decode fail");
    return parcel::fromPayload(*payload);
}

// True means that the next parcel is awaited; false passes this one to conclude. A receipt that
// comes too early takes that path as well, and is shown as UNKNOWN.
bool Dialogue::follow(const Parcel& parcel)
{
    if (parcel.event == to_client::kWantDocument) {
        offerNext(parcel);
    } else if (parcel.event == to_client::kWantPacket) {
        sendFile(parcel);
    } else if (parcel.event == to_client::kReceipt) {
        // A receipt proves nothing about bytes that never went out.
        if (!documentSent_) {
            log_.write("session receipt for a document that was not sent");
            return false;
        }
        takeReceipt(parcel);
    } else if (parcel.event == to_client::kHeldAlready) {
        // Needs no documentSent_, unlike a receipt: the bank speaks of a copy it has had before,
        // so the document is marked and the next one offered.
        markSent(bankIdOf(parcel), "mark fail");
        offerNext(parcel);
    } else if (parcel.event == to_client::kTypeRefused) {
        // The refused document is marked too, with asterisks for its id. progress_ is separate
        // from document_, so it can still be finished after markSent has let the document go.
        markSent(kRefusedId, "mark SKIP Fail");
        progress_.finish(Outcome::NotProcessed);
        offerNext(parcel);
    } else if (parcel.event == to_client::kAnnouncement) {
        expectAnswer(parcel);
    } else if (parcel.event == to_client::kPacket || parcel.event == to_client::kLastPacket) {
        takePacket(parcel);
    } else {
        return false;
    }
    return true;
}

// Only the bank's regular end counts as success; a refusal, a block, a clash or an unknown event
// makes run return false.
bool Dialogue::conclude(const Parcel& parcel)
{
    if (parcel.event == to_client::kEnd) {
        printServerTextOnce(parcel);
        block_.print(kFarewell);
        return true;
    }
    if (parcel.event == to_client::kLoginRefused)
        block_.print(kAccessRefused);
    else if (parcel.event == to_client::kBlocked)
        block_.print(kAccessBlocked);
    else
        block_.print(parcel.event == to_client::kGuidClash ? "GUID !!!" : "UNKNOWN");
    return false;
}

bool Dialogue::printServerTextOnce(const Parcel& parcel)
{
    constexpr std::size_t kUnprintedTail = 2;
    // The flag is set by the first call even if that parcel brings no text, and the result tells
    // the caller whether this was that call. Of ten characters the first eight are printed, of two
    // or fewer none.
    if (std::exchange(serverTextPrinted_, true))
        return false;
    if (parcel.data.size() > kUnprintedTail)
        block_.print(parcel.data.substr(0, parcel.data.size() - kUnprintedTail));
    return true;
}

void Dialogue::offerNext(const Parcel& parcel)
{
    if (printServerTextOnce(parcel))
        block_.print(kSendingBanner);

    // Done before the queue is asked, so that with nothing left to offer a late receipt finds no
    // document to mark.
    forgetDocument();
    if (const std::string line = block_.nextOutgoing(); !line.empty()) {
        document_ = OutgoingDocument::fromLine(line);
        // A silent document takes no number. After a session with nothing but silent ones the
        // count is still 0, and the screen says that there were no messages.
        progress_ = document_->isSilent() ? Progress() : Progress(block_.print, ++documentCount_, document_->comment);
        return send({to_bank::kOffer, document_->header()});
    }

    send({to_bank::kNoDocuments});
    // The bank may ask again later; it gets the same reply, but the texts below appear only once.
    if (std::exchange(receivingBegun_, true))
        return;
    if (documentCount_ == 0)
        block_.print(kNothingToSend);
    block_.print(kReceivingBanner);
}

void Dialogue::sendFile(const Parcel& request)
{
    const Header header = document().header();
    platform::File file = openDocument();
    const auto size = file.size();
    if (!size)
        throw sendFileFailure("seek pos");
    const auto offset = request.header.number(item::kBinLength);
    // An offset equal to the size is allowed: the bank has all the bytes, and one empty last
    // packet ends the document.
    if (!offset || *offset > *size)
        throw Failure("sendFile position is outside the file");

    progress_.start(*size);
    file.seek(*offset);
    // From offset 16000 a file of 40000 bytes goes out as 16000 and 8000. From offset 0 a file of
    // 32000 goes out as 16000, 16000 and an empty packet.
    for (;;) {
        std::string bytes(std::min(kPacketSize, *size - file.position()), '\0');
        if (file.read(bytes) != bytes.size())
            throw sendFileFailure("read");

        // Only a short packet ends a file, so after a full one that exhausts it comes an empty one.
        if (std::ssize(bytes) < kPacketSize) {
            send({to_bank::kLastPacket, header, std::move(bytes)});
            // Set after the last packet has been handed over without a Failure. A transfer that
            // breaks off earlier leaves it false, and no receipt is accepted.
            documentSent_ = true;
            return;
        }
        send({to_bank::kPacket, header, std::move(bytes)});
        progress_.advanceTo(file.position());
        // Only the event is checked. An offset in the confirmation is not read, and the file goes
        // on from its own position.
        if (receive().event != to_client::kWantPacket)
            throw Failure("sendFile packet not confirmed");
    }
}

platform::File Dialogue::openDocument() const
{
    if (auto file = platform::File::open(folders_.send + document().fileName))
        return std::move(*file);
    // Built before the progress display is finished, since that output could change the last
    // error.
    const Failure failure = sendFileFailure("open");
    progress_.finish(Outcome::Failed);
    throw failure;
}

void Dialogue::takeReceipt(const Parcel& receipt)
{
    // A copy, because markSent forgets the document while the confirmation below still needs its
    // header.
    const Header header = document().header();
    try {
        markSent(bankIdOf(receipt), "mark fail");
    } catch (const Failure&) {
        progress_.finish(Outcome::Failed);
        throw;
    }
    progress_.finish(Outcome::Done);
    // Comes after the queue has taken the bank's id; if that fails, the bank gets no confirmation.
    send({to_bank::kReceiptTaken, header});
}

void Dialogue::markSent(std::string_view bankId, std::string_view failure)
{
    if (!document_ || block_.markSent(bankId) != QueueResult::Done)
        throw Failure(std::string(failure));
    // Also clears documentSent_, so a second receipt for the same document is turned down in
    // follow.
    forgetDocument();
}

void Dialogue::forgetDocument()
{
    document_.reset();
    documentSent_ = false;
}

const OutgoingDocument& Dialogue::document() const
{
    // The bank can ask for a packet or send a receipt at any time, so an empty document_ has to
    // end the session here instead of being dereferenced.
    if (!document_)
        throw Failure("session no document was offered");
    return *document_;
}

void Dialogue::expectAnswer(const Parcel& announcement)
{
    answer_.emplace(announcement.header, folders_.receive);
    progress_ = Progress(block_.print, ++answerCount_, answer_->comment());
    progress_.start(answer_->announcedSize());
    // The first request names the bytes already held, so that the bank goes on from there: with
    // 48000 held, it asks for offset 48000.
    askForPacket(answer_->receivedSize());
}

void Dialogue::takePacket(const Parcel& packet)
{
    if (!answer_)
        throw Failure("recvFile no answer was announced");
    const auto offset = packet.header.number(item::kBinLength);
    if (!offset)
        throw Failure("recvFile header length not found ");
    answer_->write(*offset, packet.data);
    // Counted from the packet's own offset: 16000 bytes at 48000 lead to a request for 64000.
    const std::int64_t reached = *offset + std::ssize(packet.data);
    progress_.advanceTo(reached);

    // The last packet is looked at before the user's wish to skip, so an answer that has come to
    // its end is queued even if the wish was made meanwhile.
    if (packet.event == to_client::kLastPacket) {
        queueAnswer();
    } else if (block_.skip()) {
        answer_.reset();
        send({to_bank::kAnswerSkipped});
    } else {
        askForPacket(reached);
    }
}

void Dialogue::queueAnswer()
{
    // The bank forgets an answer once it is acknowledged, so the file and its row must be on the disk by then.
    try {
        // The row is made from what store returns, so store must succeed first, and queued is
        // called only once the row is there. A Failure at any of these steps also prevents
        // kAnswerTaken, and the bank is not told that the answer was taken.
        if (block_.appendReceived(answer_->store()) != QueueResult::Done)
            throw Failure("recvFile append query fail");
        answer_->queued();
    } catch (const Failure&) {
        progress_.finish(Outcome::Failed);
        throw;
    }
    answer_.reset();
    progress_.finish(Outcome::Done);
    send({to_bank::kAnswerTaken});
}

void Dialogue::askForPacket(std::int64_t offset)
{
    send({to_bank::kWantPacket, Header().add(item::kBinLength, offset)});
}

}  // namespace tcplink
