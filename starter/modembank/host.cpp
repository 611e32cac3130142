/*
 * Plays the bank's side of one modem call: it answers AT commands until one dials, asks for a
 * login and password, and then leads a ZMODEM exchange in which the bank gives the commands. serve
 * runs these stages in order, and the command helpers share counter, which moves on once the
 * client has finished a command. Incoming bytes pass through read, which turns a hang-up or a stop
 * into an exception; heardWhileStreaming alone takes them straight from the line. step marks the
 * points where an option can cut the call.
 */
#include "starter/modembank/host.h"

#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"
#include "platform/os/encoding.h"
#include "platform/os/format_text.h"

#include <algorithm>
#include <stdexcept>

namespace modembank {
namespace {

using modemwire::Frame;
using modemwire::FrameEnd;
using modemwire::Read;

using namespace modemwire::flags;

// Both the cap on the size settled in handshake and the length of a full piece in deliver.
constexpr std::uint32_t kPacketSize = 1024;
constexpr int kWait = 30;
constexpr int kStartWait = 2;
constexpr int kStartTries = 30;

/// The longest header that a client writes, escaped: binary ones with the 32-bit check, and hex ones.
constexpr std::size_t kLongestHeader = 32;

// Has a type of its own so that serve can end a planned cut quietly, while other runtime errors go
// on to its caller.
struct Cut : std::runtime_error {
    Cut() : std::runtime_error("cut") {}
};

}  // namespace

// Gives nothing when the time runs out on a live line. A byte that did come is returned before the
// hang-up is looked at, so the client's last bytes are not lost.
std::optional<std::uint8_t> Host::read(int seconds)
{
    const auto byte = line_.readByte(std::chrono::seconds(seconds), options_.stopped);
    if (!byte && line_.hungUp())
        throw std::runtime_error("the client hung up");
    if (!byte && options_.stopped && options_.stopped())
        throw std::runtime_error("the bank closes");
    return byte;
}

void Host::write(std::string_view bytes)
{
    if (!line_.write(bytes))
        throw std::runtime_error("the line does not take bytes");
}

// A silent line is waited on without limit as long as no character has come; once a line has
// begun, a pause of kWait seconds ends the call. Line feeds are dropped, so CR LF does not leave a
// stray character in the next line.
std::string Host::readLine()
{
    std::string text;
    for (;;) {
        const auto byte = read(kWait);
        if (!byte && text.empty() && !(options_.stopped && options_.stopped()))
            continue;
        if (!byte)
            throw std::runtime_error("nothing came");
        if (*byte == '\r')
            return text;
        if (*byte != '\n')
            text += static_cast<char>(*byte);
    }
}

bool Host::answerModem()
{
    // Setup commands get OK and a busy number gets BUSY, and both go back to waiting, so the
    // client may dial again on the same line. The loop ends with a connection or an exception.
    for (bool first = true;; first = false) {
        std::string command;
        while (command.empty())
            command = core::strUpper(readLine());
        if (first && options_.answered)
            options_.answered();
        const std::size_t dial = command.find("ATD");
        if (dial == command.npos) {
            write("\r\nOK\r\n");
            continue;
        }
        // Only the digits count: "ATDT9,123-45" gives "912345", which is what the busy numbers are
        // compared with.
        std::string number;
        for (const char character : command.substr(dial + 3))
            if (core::is_digit(character))
                number += character;
        if (std::ranges::find(options_.busyNumbers, number) != options_.busyNumbers.end()) {
            write("\r\nBUSY\r\n");
            continue;
        }
        write("\r\nCONNECT 19200\r\n");
        return true;
    }
}

// Both replies are read and dropped, so any name and password will do. They must still be read, or
// their bytes would run into the exchange.
void Host::logIn(std::string_view after)
{
    write("\r\nlogin: ");
    (void)readLine();
    write("\r\npassword: ");
    (void)readLine();
    write("\r\nУчебный банк: начинаем обмен\r\n"_dos + std::string(after));
}

void Host::step()
{
    // With no cut set, the left side stops the test and steps_ stays at 0.
    if (options_.cutAfterStep != 0 && ++steps_ == options_.cutAfterStep)
        throw Cut();
}

void Host::sendHex(Frame type, std::uint32_t number, std::uint8_t flags)
{
    modemwire::Header header{type};
    header.setNumber(number);
    header.setFlags(flags);
    write(writer_.hexHeader(header));
}

void Host::sendBinary(Frame type, std::uint32_t position, std::uint8_t flags)
{
    modemwire::Header header{type};
    header.setPosition(position);
    // A ZMODEM header has the same four bytes for position and flags, so flags are written only
    // when there are some, and a plain position stays whole.
    if (flags != 0)
        header.setFlags(flags);
    write(writer_.binaryHeader(header));
}

// Returns whichever of the listed types comes first, and the caller branches on it. Damaged or
// unlisted headers are passed over, so a late repeat does not end the call.
modemwire::Header Host::expect(std::initializer_list<Frame> types)
{
    for (;;) {
        modemwire::Header header;
        const Read read = reader_.readHeader(header, 4096, false, kWait);
        if (read == Read::TimeOut || read == Read::Cancelled)
            throw std::runtime_error("the client is silent or gave up");
        if (read == Read::Header && std::ranges::find(types, header.type) != types.end())
            return header;
    }
}

void Host::handshake()
{
    // The client's terminal, and a script's detection, each take one start for themselves.
    for (int tries = 0; tries < kStartTries; ++tries) {
        // Repeated up to 30 times with 2 seconds for each reply, so a silent client is given up
        // after about a minute.
        sendHex(Frame::ZRQINIT, 0, 0);
        modemwire::Header header;
        if (reader_.readHeader(header, 4096, false, kStartWait) == Read::Header && header.type == Frame::ZSINIT) {
            // A fixed size from the options wins; otherwise the client's wish is cut to 1024: 8192
            // becomes 1024, while 512 stays.
            const std::uint32_t size =
                options_.packetSize ? options_.packetSize : std::min(header.number(), kPacketSize);
            sendHex(Frame::ZACK, size, kPacketSizeMark);
            return;
        }
    }
    throw std::runtime_error("the client does not start the exchange");
}

std::string Host::readSubpacket()
{
    std::string data;
    FrameEnd end{};
    if (reader_.readSubpacket(data, modemwire::kLargestSubpacket, end, kWait) != Read::Header)
        throw std::runtime_error("a broken subpacket");
    return data;
}

// The header carries the current counter, but does not advance it: the callers do that when the
// client has completed the command.
void Host::command(std::uint8_t flags, std::string_view data)
{
    sendHex(Frame::ZCOMMAND, counter, kCommandMark | flags);
    write(writer_.subpacket(data, FrameEnd::ZCRCW));
}

void Host::showText(std::string_view text)
{
    // One byte of length goes before the text, so "Hi" is sent as 02 48 69, and a text has to fit
    // in 255 bytes.
    command(kShowText, std::string(1, static_cast<char>(text.size())) + std::string(text));
    (void)expect({Frame::ZCOMPL});
    ++counter;
    step();
}

std::optional<std::string> Host::query(int code, std::string_view text)
{
    // The first byte counts the code, the zero and the text: query(1, {}) sends 02 01 00.
    std::string data{static_cast<char>(text.size() + 2), static_cast<char>(code), '\0'};
    command(kQuery, data + std::string(text));
    const modemwire::Header reply = expect({Frame::ZNAK, Frame::ZDATA});
    if (reply.type == Frame::ZNAK) {
        ++counter;
        step();
        return std::nullopt;
    }
    std::string answer;
    FrameEnd end{};
    if (reader_.readSubpacket(answer, modemwire::kLargestSubpacket, end, kWait) != Read::Header)
        throw std::runtime_error("a broken answer");
    // A cut here leaves the client with its answer sent but not acknowledged; the step below cuts
    // after the command is complete.
    step();
    sendHex(Frame::ZACK, counter, kCommandMark | kQuery);
    (void)expect({Frame::ZCOMPL});
    ++counter;
    step();
    // The answer's first byte is dropped. The min keeps substr within an empty answer, which gives
    // an empty string and not the nullopt that stands for ZNAK.
    return answer.substr(std::min<std::size_t>(1, answer.size()));
}

// Each ZDATA brings one subpacket and is acknowledged with the total so far. The size of bytes is
// thus the one record of progress, and the offered name and size are read but not used.
std::string Host::receiveFile()
{
    sendHex(Frame::ZRINIT, 0, 0);
    (void)expect({Frame::ZFILE});
    std::string information;
    FrameEnd end{};
    if (reader_.readSubpacket(information, modemwire::kLargestSubpacket, end, kWait) != Read::Header)
        throw std::runtime_error("a broken file offer");
    std::string bytes;
    sendBinary(Frame::ZRPOS, 0);
    for (;;) {
        const modemwire::Header header = expect({Frame::ZDATA, Frame::ZEOF});
        if (header.type == Frame::ZEOF) {
            sendHex(Frame::ZRINIT, 0, 0);
            break;
        }
        std::string data;
        // A piece from another position, or a broken one, is not appended; the client is sent back
        // to the end of what is held. With 1024 bytes held, a ZDATA at 0 is answered with ZRPOS
        // 1024.
        if (header.position() != bytes.size() ||
            reader_.readSubpacket(data, modemwire::kLargestSubpacket, end, kWait) != Read::Header) {
            sendBinary(Frame::ZRPOS, static_cast<std::uint32_t>(bytes.size()));
            continue;
        }
        bytes += data;
        sendBinary(Frame::ZACK, static_cast<std::uint32_t>(bytes.size()));
    }
    (void)expect({Frame::ZABORT});
    sendBinary(Frame::ZACK, 0);
    return bytes;
}

void Host::takeDocument(std::string_view queryLine)
{
    // Fixed columns: six characters of type at 8, the padded file name at 20, the comment from 33
    // on. The line that deliver builds has its type and name in the same places.
    constexpr std::size_t kTypeAt = 8, kFileAt = 20, kFileWidth = 13, kCommentAt = 33;
    if (queryLine.size() < kCommentAt)
        throw std::runtime_error("a short document line");
    const std::string name = core::stripRight(queryLine.substr(kFileAt, kFileWidth));
    // The client offers the file twice: the first ZFILE is taken here, the second by receiveFile
    // after its ZRINIT. deliver does the same in the other direction.
    command(kSendFiles, name + '\0');
    (void)expect({Frame::ZFILE});
    std::string empty;
    FrameEnd end{};
    (void)reader_.readSubpacket(empty, modemwire::kLargestSubpacket, end, kWait);
    const std::string bytes = receiveFile();
    (void)expect({Frame::ZCOMPL});
    ++counter;
    step();
    // The document is kept before its receipt goes out, so a call lost in between leaves it with
    // the office, which gives the old receipt when it is offered again.
    const std::string receipt = office_.keep(name, core::leadingNumber(queryLine.substr(kTypeAt, 6)),
                                             core::stripRight(core::untilZero(queryLine.substr(kCommentAt))), bytes);
    (void)query(2, receipt);
}

bool Host::deliver(const Answer& answer, const std::function<void()>& afterFirstPiece)
{
    const std::string information = answer.name + '\0' + std::to_string(answer.bytes.size()) + " 0 100644";
    const auto offer = [&] {
        sendBinary(Frame::ZFILE, 0);
        write(writer_.subpacket(information, FrameEnd::ZCRCW));
    };
    offer();
    (void)expect({Frame::ZRINIT});
    offer();
    // Above 0 when the client already holds the start of the file from an earlier session.
    std::uint32_t position = expect({Frame::ZRPOS}).position();
    resumedAt = position;
    bool firstPieceOut = false;
    for (;;) {
        sendBinary(Frame::ZDATA, position);
        // The client may speak between the subpackets: a bank hears a refusal at once, not after the whole file.
        heard_.clear();
        std::optional<modemwire::Header> heard;
        // 2500 bytes from position 0 go out as pieces at 0, 1024 and 2048; the third has 452 bytes
        // and is marked ZCRCE, which ends the frame, while ZCRCG announces more.
        for (std::size_t at = position; at < answer.bytes.size() && !heard; at += kPacketSize) {
            const bool last = at + kPacketSize >= answer.bytes.size();
            write(writer_.subpacket(answer.bytes.substr(at, kPacketSize), last ? FrameEnd::ZCRCE : FrameEnd::ZCRCG));
            if (afterFirstPiece && !std::exchange(firstPieceOut, true))
                afterFirstPiece();
            heard = heardWhileStreaming();
            if (heard)
                sentUntil = static_cast<std::uint32_t>(std::min(at + kPacketSize, answer.bytes.size()));
        }
        // An interrupted stream stopped after a ZCRCG, so an empty closing subpacket is needed
        // before a header can follow.
        if (heard)
            write(writer_.subpacket({}, FrameEnd::ZCRCE));
        // A ZDATA has a subpacket even with nothing left to send: an empty file, or one that the client has whole.
        if (position >= answer.bytes.size())
            write(writer_.subpacket({}, FrameEnd::ZCRCE));
        if (!heard)
            sentUntil = static_cast<std::uint32_t>(answer.bytes.size());
        if (!heard)
            sendBinary(Frame::ZEOF, static_cast<std::uint32_t>(answer.bytes.size()));
        const modemwire::Header reply = heard ? *heard : expect({Frame::ZRINIT, Frame::ZRPOS, Frame::ZFERR});
        if (reply.type == Frame::ZFERR) {
            // The client skipped the file, or could not keep it: it waits for the next session.
            sendHex(Frame::ZABORT, 0, 0);
            return false;
        }
        if (reply.type == Frame::ZRINIT)
            break;
        // ZRPOS sends the stream back to the client's position under a new ZDATA; firstPieceOut
        // lives outside the loop, so afterFirstPiece does not run again.
        position = reply.position();
    }
    step();
    sendHex(Frame::ZFIN, 0, 0);
    (void)expect({Frame::ZFIN});
    write("OO");
    (void)expect({Frame::ZACK});

    const std::string line = formatText("00000000%06d%06d%-12s %-8s%s", answer.type, std::ssize(answer.bytes),
                                        answer.name, answer.receiptId, answer.comment);
    // The office hears of the delivery only after the client has accepted this line too; until
    // then the answer remains waiting.
    if (!query(3, line))
        return false;
    office_.delivered(answer.number);
    return true;
}

std::optional<modemwire::Header> Host::heardWhileStreaming()
{
    // A zero wait takes only what has already arrived. These bytes no longer reach reader_, so a
    // header found here has to be returned to deliver.
    while (const auto byte = line_.readByte(std::chrono::milliseconds(0)))
        heard_ += static_cast<char>(*byte);
    // What has come is read as it stands; a header cut short by the end of it is read again with its rest.
    std::size_t at = 0;
    modemwire::FrameReader scan([&](int) -> std::optional<std::uint8_t> {
        if (at == heard_.size())
            return std::nullopt;
        return static_cast<std::uint8_t>(heard_[at++]);
    });
    for (;;) {
        modemwire::Header header;
        const Read read = scan.readHeader(header, heard_.size(), false, 0);
        if (read == Read::TimeOut)
            break;
        if (read == Read::Header && (header.type == Frame::ZFERR || header.type == Frame::ZRPOS)) {
            heard_.clear();
            return header;
        }
    }
    // Keeps just enough for a header still on its way: of 100 bytes without a request, the first
    // 68 go.
    if (heard_.size() > kLongestHeader)
        heard_.erase(0, heard_.size() - kLongestHeader);
    return std::nullopt;
}

// The wait starts anew with each byte. What was heard before a hang-up or a stop is still
// returned.
std::string Host::listen(int seconds)
{
    std::string heard;
    try {
        while (const auto byte = read(seconds))
            heard += static_cast<char>(*byte);
    } catch (const std::runtime_error&) {
        // The client has hung up.
    }
    return heard;
}

void Host::finish()
{
    sendHex(Frame::ZFIN, 0, 0);
    // The client answers with Canit and hangs up.
    (void)listen(kStartWait);
}

bool Host::serve()
{
    try {
        answerModem();
        if (options_.chatter.empty() || !options_.startsExchange)
            logIn(options_.chatter);
        else
            logIn(options_.chatter + writer_.hexHeader({Frame::ZRQINIT}));
        if (!options_.startsExchange) {
            while (!line_.hungUp() && !(options_.stopped && options_.stopped()))
                (void)listen(1);
            return false;
        }
        // Step 1 falls after the login, step 2 after the handshake and, in the usual exchange,
        // step 3 after the greeting.
        step();
        handshake();
        step();
        if (options_.exchange) {
            options_.exchange(*this);
        } else {
            showText("Учебный банк принимает документы\n"_dos);
            // Code 1 asks for the next document line; the client's ZNAK means that there are no
            // more.
            while (const auto next = query(1, {}))
                takeDocument(*next);
            int after = 0;
            while (const auto answer = office_.nextAnswer(after)) {
                deliver(*answer);
                // Moves on even when the answer was refused, so that one refusal does not make
                // this loop offer it forever.
                after = answer->number;
            }
        }
        finish();
        return true;
    } catch (const Cut&) {
        return false;
    }
}

}  // namespace modembank
