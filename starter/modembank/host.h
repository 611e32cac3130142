#pragma once

// The bank's end of a modem line: it answers like a modem, asks for the login, and then leads the file exchange.

#include "comm/modem/wire/frames.h"
#include "platform/serial/serial_port.h"

#include <functional>
#include <optional>

namespace modembank {

/// An answer that waits for the client.
struct Answer {
    int number = 0;
    std::string name;  ///< At most 12 characters.
    std::string bytes;
    int type = 0;
    std::string comment;
    std::string receiptId;  ///< 8 characters.
};

/// What the bank does with what comes over the line.
class Office {
public:
    virtual ~Office() = default;
    /// Keeps a document and gives its receipt; a document that came before gets its old receipt.
    virtual std::string keep(std::string_view name, int type, std::string_view comment, std::string_view bytes) = 0;
    [[nodiscard]] virtual std::optional<Answer> nextAnswer(int after) = 0;
    virtual void delivered(int number) = 0;
};

struct HostOptions {
    std::vector<std::string> busyNumbers;
    /// The call is cut after that many steps of the exchange; 0 never.
    int cutAfterStep = 0;
    /// Ends the wait for a call, or the call itself.
    std::function<bool()> stopped;
    /// The packet size that the bank settles on; 0 for the client's, at most 1024.
    std::uint32_t packetSize = 0;
    /// Takes the place of the usual exchange, between the handshake and the end.
    std::function<void(class Host&)> exchange;
    /// Called once the client is on the line: its first command has come.
    std::function<void()> answered;
    /// False: the host logs the client in and then says nothing, until the client hangs up.
    bool startsExchange = true;
    /// What the host says after the login and before it starts the exchange, in one piece with both, so that the
    /// client hears no pause from the login to the first ZRQINIT.
    std::string chatter;
};

/// One call, from the first AT command to the hang-up. Throws std::runtime_error for a line that went away.
class Host {
public:
    Host(serial::SerialPort& line, Office& office, const HostOptions& options)
        : line_(line), office_(office), options_(options), reader_([this](int seconds) { return read(seconds); })
    {}

    /// False when the client hung up before the exchange.
    bool serve();

    [[nodiscard]] int steps() const { return steps_; }

    /// The line itself, for a bank that hands it to another program for a while.
    [[nodiscard]] serial::SerialPort& line() { return line_; }

    // The steps of an exchange, which the bank leads.

    /// Skips other frames; throws when nothing more comes.
    modemwire::Header expect(std::initializer_list<modemwire::Frame> types);
    [[nodiscard]] std::string readSubpacket();
    void write(std::string_view bytes);
    void sendHex(modemwire::Frame type, std::uint32_t number, std::uint8_t flags);
    void sendBinary(modemwire::Frame type, std::uint32_t position, std::uint8_t flags = 0);
    void sendSubpacket(std::string_view data, modemwire::FrameEnd end) { write(writer_.subpacket(data, end)); }
    void command(std::uint8_t flags, std::string_view data);
    /// Gives the client's answer, or nothing for ZNAK.
    std::optional<std::string> query(int code, std::string_view text);

    void showText(std::string_view text);
    void takeDocument(std::string_view queryLine);
    std::string receiveFile();
    /// False when the client refused the file, which it then leaves for the next session, or its line.
    /// `afterFirstPiece`, when given, runs once the first subpacket is out, before the rest follows.
    bool deliver(const Answer& answer, const std::function<void()>& afterFirstPiece = {});
    void finish();
    /// What comes until the line has been quiet for that long.
    [[nodiscard]] std::string listen(int seconds);
    /// A refusal or a position that the client has asked for by now, while the bank streams; it never waits, and
    /// passes over noise and other frames.
    [[nodiscard]] std::optional<modemwire::Header> heardWhileStreaming();

    std::uint32_t counter = 0;    ///< The number of the next command.
    std::uint32_t resumedAt = 0;  ///< Where the client asked the last answer to begin.
    std::uint32_t sentUntil = 0;  ///< How far the last answer went before the client refused it or had it all.

private:
    std::optional<std::uint8_t> read(int seconds);
    std::string readLine();
    bool answerModem();
    /// `after` goes out in one piece with the last words of the login.
    void logIn(std::string_view after);
    void handshake();
    void step();

    serial::SerialPort& line_;
    Office& office_;
    const HostOptions& options_;
    modemwire::FrameReader reader_;
    modemwire::FrameWriter writer_;
    int steps_ = 0;
    std::string heard_;  ///< What came while the bank streamed, and may begin a header.
};

}  // namespace modembank
