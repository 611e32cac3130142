/*
 * Plays sessions against a scripted bank over a loopback socket and compares the client's frames,
 * window text, log, queue records and stored files with what is expected. A test lists the bank's
 * frames in order and hands them to talk(), which makes a new Dialogue each time and leaves the
 * client's frames in `sent`. The other records, such as `printed` and `marked`, are not cleared by
 * talk(), so they add up over the sessions of one test unless the test clears them.
 */
#include "comm/tcp/dialogue.h"

#include "comm/tcp/coder.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "platform/os/random.h"
#include "tests/support/scripted_bank/scripted_bank.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

namespace {

using namespace std::chrono_literals;
using test::frame;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Frames = std::vector<std::string>;

const std::string kLoginData(47, 'k');
// The %s has to reach the window as it stands: the bank's text is not a format.
const std::string kWantDocument = frame("client.send.first.data.parcel.request", "", "Hello %s\r\n");
const std::string kEnd = frame("client.end.session");
const std::string kNoDocuments = frame("server.handle.client.no.data.parcel");
const std::string kAnswerTaken = frame("server.handle.client.complete.answer.receiving");

// The same field carries the position in a packet and the whole size in an announcement.
std::string offset(std::size_t bytes)
{
    return "bin-length=" + std::to_string(bytes);
}

std::string wantPacket(std::size_t from)
{
    return frame("client.send.requested.data.parcel.packet", offset(from));
}

std::string receipt(const std::string& id)
{
    return frame("client.mark.data.parcel.as.complete", "recvid=" + id);
}

std::string announce(const std::string& file, std::size_t size, const std::string& more = "guid=G\ntype=17")
{
    return frame("client.recv.answer.request", "file=" + file + '\n' + offset(size) + '\n' + more);
}

std::string packet(std::size_t from, std::string_view bytes)
{
    return frame("client.recv.answer.data.packet", offset(from), bytes);
}

std::string lastPacket(std::size_t from, std::string_view bytes)
{
    return frame("client.recv.answer.data.last.packet", offset(from), bytes);
}

// Names the number of bytes held, which is also where the next packet should start: after 2 bytes
// of 5 it is 2.
std::string confirmation(std::size_t held)
{
    return frame("server.handle.client.answer.confirmation.ok", offset(held));
}

class Dialogue : public testing::Test, protected test::UserFolder, protected test::RecordingSession {
protected:
    /// Leaves the client's frames in `sent`.
    bool talk(const Frames& replies, std::size_t bytesPerSend = std::string::npos)
    {
        test::ScriptedBank bank(replies, bytesPerSend);
        auto socket = platform::Socket::open();
        EXPECT_TRUE(socket->connect({platform::kLoopbackAddress, bank.port()}, {1min}));
        const auto coder = tcplink::loadCoder("PASSCODER.DLL").coder;
        tcplink::SessionLog log(folder.path("log"));
        const bool completed =
            tcplink::Dialogue({*socket, {patience}, *coder}, block, {folder.path(kSend), folder.path(kReceive)}, log)
                .run([] { return kLoginData; });
        // The client's end is closed before the frames are collected, so nothing can be added to
        // them afterwards.
        socket.reset();
        sent = bank.heard();
        return completed;
    }

    // The file is written in capitals while the line names it in small letters, so sending it
    // depends on a match that ignores case. Lines add up over calls, but the file is one and the
    // same.
    void addDocument(std::string_view bytes, const std::string& line = "{A}|16|000003|_c1.req|order")
    {
        folder.write(kSend + "_C1.REQ", bytes);
        outgoing.push_back(line);
    }

    Frames receivedNames() const
    {
        Frames names;
        for (const platform::FileInfo& file : platform::listFolder(folder.path(kReceive)))
            names.push_back(file.name);
        return names;
    }

    // Ample for an exchange over loopback. A test that wants the client to give up on a silent
    // bank shortens it.
    std::chrono::milliseconds patience = 1min;
    Frames sent;
};

TEST_F(Dialogue, AWholeExchangeGivesTheFixedFramesHoweverTheBytesCome)
{
    // The '|' inside the comment survives, the line break becomes a blank, and the DOS text goes
    // out in the Windows code page.
    const std::string header = "guid={A}\ntype=16\nlen=000003\ndest=_c1.req\ncomment=" + "Счет|1 x&"_win.bytes();
    const std::string details = "guid=G\ntype=17\nrecvid=00012345\ncomment=" + "Ответ"_win.bytes();
    // Frames that arrive byte by byte must be put together to the same result as frames that
    // arrive whole.
    for (const std::size_t bytesPerSend : {std::size_t{1}, std::string::npos}) {
        addDocument("abc", "{A}|16|000003|_c1.req|Счет|1\nx&"_dos);
        // The login goes out unasked and the closing frame gets no reply, so eight frames from the
        // bank meet eight from the client.
        ASSERT_TRUE(talk({kWantDocument, wantPacket(0), receipt("12345"), kWantDocument, announce("a.ans", 5, details),
                          packet(0, "12"), lastPacket(2, "345"), kEnd},
                         bytesPerSend));

        // The length 0x0060 follows its complement 0xff9f. It is 96: 32 for the name, 11 for the
        // header, 47 for the data and 6 for the two-byte lengths before these three parts.
        EXPECT_EQ(sent[0].substr(0, 5), std::string("\x01\xff\x9f\x00\x60", 5));
        EXPECT_THAT(sent, ElementsAre(frame("server.handle.client.auth.parcel", "CLIENT=demo", kLoginData),
                                      frame("server.handle.client.data.parcel.request", header),
                                      frame("server.handle.requested.data.parcel.last.packet", header, "abc"),
                                      frame("server.send.data.parcel.to.stack", header), kNoDocuments, confirmation(0),
                                      confirmation(2), kAnswerTaken));
        // A receipt id is filled up with zeros on the left to eight characters.
        EXPECT_EQ(marked.back(), "00012345");
        // The comment arrived in the Windows code page and is queued in the DOS one.
        EXPECT_EQ(appended.back(), "a.ans|G|5|17|Ответ|00012345|*|1"_dos);
        EXPECT_THAT(receivedNames(), ElementsAre("a.ans"));
        EXPECT_EQ(folder.read(kReceive + "a.ans"), "12345");
    }
    // The 40% comes from the first packet of the answer, 2 bytes of 5.
    for (const char* text : {"\033[2JHello %s\n\n\n\r\n", "1. Счет|1 x& ", "\b\b\b\b 40%", "   ОК", "До свидания"})
        EXPECT_THAT(printed, HasSubstr(text));
}

TEST_F(Dialogue, AFileEndsWithAShortPacketEvenAnEmptyOne)
{
    // A full packet holds 16000 bytes, and only a shorter one ends the file. So 16000 bytes need
    // an empty packet after the full one, while 20000 bytes read from 7000 fit in a single packet
    // of 13000.
    const struct {
        std::size_t size, from;
        std::vector<std::size_t> packets;
    } cases[] = {{0, 0, {0}},
                 {16000, 0, {16000, 0}},
                 {20000, 0, {16000, 4000}},
                 {32000, 0, {16000, 16000, 0}},
                 {20000, 7000, {13000}},
                 {20000, 20000, {0}}};
    for (auto [size, from, packets] : cases) {
        const std::string bytes = platform::randomBytes(size);
        addDocument(bytes);
        Frames replies{kWantDocument};
        // Each request repeats the starting offset, yet the packets are expected to run on from
        // one another. A repeated offset must therefore not send the client back to the start.
        replies.insert(replies.end(), packets.size(), wantPacket(from));
        replies.insert(replies.end(), {receipt("ABCDEFGHIJ"), kEnd});
        ASSERT_TRUE(talk(replies)) << size;

        // The packets begin at index 2, after the login and the offer.
        for (std::size_t i = 0; i < packets.size(); from += packets[i++]) {
            const std::string kind = i + 1 < packets.size() ? "packet" : "last.packet";
            EXPECT_TRUE(sent[2 + i] == frame("server.handle.requested.data.parcel." + kind,
                                             "guid={A}\ntype=16\nlen=000003\ndest=_c1.req\ncomment=order",
                                             bytes.substr(from, packets[i])))
                << size << " from " << from;
        }
        // Of a longer id the last eight characters are kept.
        EXPECT_EQ(marked.back(), "CDEFGHIJ");
    }
}

TEST_F(Dialogue, RefusedAndKnownDocumentsAreMarkedWithoutBeingSent)
{
    addDocument("abc");
    // Type 9 with a closing '&' makes a silent document, which gets no line in the window.
    addDocument("abc", "{B}|9|000003|_c1.req|ReadInfo&");
    EXPECT_TRUE(talk({kWantDocument, frame("client.parcel.has.incorrect.type"),
                      frame("client.set.parcel.as.marked.already", "recvid=7"), kEnd}));
    // A document refused for its type is marked with eight asterisks in place of an id.
    EXPECT_THAT(marked, ElementsAre("********", "00000007"));
    // The second document is offered straight after the refusal, without a new request from the
    // bank.
    EXPECT_THAT(sent[2], HasSubstr("comment=ReadInfo&"));
    EXPECT_THAT(printed, HasSubstr("Не обраб."));
    EXPECT_THAT(printed, Not(HasSubstr("ReadInfo")));
}

TEST_F(Dialogue, EachEndingHasItsText)
{
    // Clears the high byte of the length's complement. The low byte still matches, and the frame
    // must be accepted; with both bytes cleared it is refused, as a later test shows.
    std::string oneComplement = frame("client.end.session", "", "x");
    oneComplement[1] = 0;
    // The second case sends two frames in one piece, the last of them 4096 bytes long, which is
    // still accepted. The 29 is what the frame needs besides the filling: 5 leading bytes, 6 for
    // the part lengths and 18 for the name.
    const struct {
        Frames replies;
        bool completed;
        const char* text;
    } cases[] = {
        {{oneComplement}, true, "\033[2J\r\n\r\n\033[1m До свидания"},
        {{kWantDocument + frame("client.end.session", "", std::string(4096 - 29, 'x'))}, true, "отсутствуют\r\n\r\n"},
        {{frame("client.accept.invalid.authentication")}, false, "В доступе отказано."},
        {{frame("client.accept.blocked.state")}, false, "Доступ блокирован."},
        {{frame("client.change.parcel.guid")}, false, "GUID !!!"},
        {{frame("client.dance")}, false, "UNKNOWN"},
    };
    for (const auto& [replies, completed, text] : cases) {
        // Otherwise a text left by an earlier case could satisfy this one.
        printed.clear();
        EXPECT_EQ(talk(replies), completed) << text;
        EXPECT_THAT(printed, HasSubstr(text));
    }

    // The bank says nothing at all, so the session must end by running out of patience.
    patience = 1ms;
    EXPECT_FALSE(talk({}));
}

TEST_F(Dialogue, NothingIsAcknowledgedThatWasNotStored)
{
    // The queue names a file that is not in the folder, so the failure shows only when the bank
    // asks for the packet.
    outgoing = {"{A}|16|000003|gone.req|order"};
    EXPECT_FALSE(talk({kWantDocument, wantPacket(0)}));
    EXPECT_THAT(printed, HasSubstr("ОШИБКА"));

    // The read receipts are the system's own business.
    printed.clear();
    outgoing = {"{B}|9|000003|gone.req|ReadInfo&"};
    EXPECT_FALSE(talk({kWantDocument, wantPacket(0)}));
    EXPECT_THAT(printed, Not(HasSubstr("ОШИБКА")));

    outgoing.clear();
    addDocument("abc");
    // With the queue refusing, the client must fall silent after its last good step. The packet
    // stays the last frame sent, with no word that the document was marked, and the answer gets
    // its first confirmation but not the one for a complete file.
    queueResult = contracts::QueueResult::Refused;
    EXPECT_FALSE(talk({kWantDocument, wantPacket(0), receipt("1"), kEnd}));
    EXPECT_THAT(sent.back(), HasSubstr("last.packet"));
    EXPECT_FALSE(talk({announce("a", 1), lastPacket(0, "x"), kEnd}));
    EXPECT_EQ(sent.back(), confirmation(0));
}

TEST_F(Dialogue, ASkippedAnswerIsResumedAndNoOtherWithIt)
{
    skip = true;
    // Two of the five bytes are stored before the skip, and the client then claims the next
    // answer.
    EXPECT_TRUE(talk({announce("a", 5), packet(0, "12"), kEnd}));
    EXPECT_EQ(sent.back(), frame("server.handle.client.next.answer.claim"));

    // A file name alone does not resume an answer: another guid starts at 0, while the first guid
    // goes on at 2. Each talk() has its own Dialogue, so the position has to come from what was
    // stored.
    EXPECT_TRUE(talk({announce("a", 5, "guid=other"), announce("a", 5), lastPacket(2, "345"), kEnd}));
    EXPECT_THAT(sent, ElementsAre(testing::_, confirmation(0), confirmation(2), kAnswerTaken));
    EXPECT_EQ(folder.read(kReceive + "a"), "12345");
}

TEST_F(Dialogue, AnAnnouncementCannotPlaceOrVouchForItsFile)
{
    folder.write(kReceive + "OLD", "earlier");
    // A path is cut down to its last part, and a '|' inside a value becomes a blank so that it
    // cannot add fields to the line. The parent id is kept for type 801 but not for type 17. A
    // name already there in other letter case, one of twelve characters and one with a leading
    // underscore give way to made names such as c00001.req.
    const struct {
        std::string file, more, line;
    } cases[] = {
        {"..\\..\\x", "type=17\nparentAnswId=x", "x|*|3|17|*||*|1"},
        {"c:/tmp/y", "type=17\ncomment=a|b|y|0\nrecvid=1|y", "y|*|3|17|a b y 0|1 y|*|1"},
        {"z", "type=801\nparentAnswId=key\nsign.only=true", "z|*|3|801|*||key|2"},
        {"old", "type=17", "c00001.req|*|3|17|*||*|1"},
        {"twelve.chars", "type=17", "c00002.req|*|3|17|*||*|1"},
        {"_x", "type=17", "c00003.req|*|3|17|*||*|1"},
    };
    for (const auto& [file, more, line] : cases) {
        ASSERT_TRUE(talk({announce(file, 3, more), lastPacket(0, "new"), kEnd})) << file;
        EXPECT_EQ(sent[1], confirmation(0));
        EXPECT_EQ(appended.back(), line);
        // The file is looked up under the name that was queued, so the line and the folder have to
        // agree.
        EXPECT_EQ(folder.read(kReceive + line.substr(0, line.find('|'))), "new");
    }
    // The file that was there first keeps its bytes, and the path with dots has left nothing
    // outside the receive folder.
    EXPECT_EQ(folder.read(kReceive + "OLD"), "earlier");
    EXPECT_FALSE(folder.exists("DATA/USERS/x"));
}

TEST_F(Dialogue, AHostilePeerGetsNothingMarkedOrQueued)
{
    addDocument("abc");
    // Both bytes of the complement are zero, so nothing confirms the length.
    const std::string unchecked = std::string("\x01\0\0", 3) + kEnd.substr(3);
    // Each script breaks one rule, and the log has to name it. In the last one the outer length 3
    // agrees with its complement, but the part inside claims 2 bytes where only 1 is left.
    const struct {
        Frames replies;
        const char* log;
    } cases[] = {
        {{announce("a\\..", 1)}, "file refused"},
        {{announce("a/", 1)}, "file refused"},
        {{announce("COUNTER.DAT", 1)}, "file refused"},
        {{announce("a|b", 1)}, "file refused"},
        {{announce("a\tb", 1)}, "file refused"},
        {{frame("client.recv.answer.request", "xfile=a\nbin-length=1")}, "header file not found"},
        {{frame("client.recv.answer.request", "file=a\nbin-length=-1")}, "header len not found"},
        {{lastPacket(0, "x")}, "no answer was announced"},
        {{announce("a", 5), lastPacket(1, "2345")}, "pos great then file zise"},
        {{announce("b", 2), lastPacket(0, "123")}, "pos great then file zise"},
        {{announce("c", 5), lastPacket(0, "123")}, "size 3, announced 5"},
        {{receipt("1")}, "document that was not sent"},
        {{kWantDocument, receipt("1")}, "document that was not sent"},
        {{frame("client.set.parcel.as.marked.already", "recvid=1")}, "mark fail"},
        {{frame("client.parcel.has.incorrect.type")}, "mark SKIP Fail"},
        {{kWantDocument, wantPacket(4)}, "outside the file"},
        {{kWantDocument, wantPacket(0), frame("client.mark.data.parcel.as.complete")}, "recvid not found"},
        {{frame("client.end.session", "", std::string(4097 - 29, 'x'))}, "recv err size > 4098 4097"},
        {{unchecked}, "BAD FORMAT length"},
        {{'\x02' + kEnd.substr(1)}, "BAD FORMAT first byte"},
        {{std::string("\x01\xff\xfc\x00\x03\x00\x02x", 8)}, "BAD FORMAT part"},
    };
    for (auto [replies, log] : cases) {
        // With a proper ending added, a false result can only come from the rule that was broken,
        // not from a script that ran out.
        replies.push_back(kEnd);
        EXPECT_FALSE(talk(replies)) << log;
        EXPECT_THAT(folder.read("log"), HasSubstr(log));
    }
    // Checked once after the loop, since the records add up over all the cases.
    EXPECT_THAT(marked, IsEmpty());
    EXPECT_THAT(appended, IsEmpty());
    // Of all the announced answers one unfinished file remains, and none under its final name.
    EXPECT_THAT(receivedNames(), ElementsAre(testing::EndsWith(".prt")));
}

}  // namespace
