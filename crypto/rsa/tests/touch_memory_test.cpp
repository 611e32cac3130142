/*
 * Tests reading from touch-memory devices on a simulated board, first through the reader alone and
 * then in whole signing runs that take their key rings from it. memoryWith builds the device
 * images. KeyStore puts them into the simulator and calls TouchMemory directly, while KeySources
 * changes the module's settings and runs coding on a queued document. The outcome of a run shows
 * in the document's STAT column, the error boxes and the number of waits. An image has to be in
 * place before the call that reads it.
 */
#include "crypto/rsa/runs/run.h"
#include "crypto/rsa/tests/module_test.h"
#include "kernel/script/pseudo_random.h"
#include "tests/support/qt/windows.h"
#include "tests/support/touch_memory/simulated_board.h"

#include <QWidget>

#include <filesystem>

namespace sealomega {
namespace {

using account::QueueBase;
using testing::ElementsAre;
using testing::IsEmpty;
using Status = TouchMemory::Status;

const std::string kKeyNumber = "KEY-0001";

// Low byte first: 0x7A5E becomes the bytes 5E 7A. Bits above the sixteenth are dropped.
std::string word(std::size_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

// Builds a device image: the signature, a five-byte entry of tag, size and offset for each file,
// an all-zero entry that ends the directory, then the contents. Offsets count from the start of
// the image: two files need 2 + 5 * 3 = 17 bytes of directory, so the first lies at 17 and, if it
// is 8 bytes long, the second at 25.
std::string memoryWith(const std::vector<std::pair<Tag, std::string>>& files, int signature = 0x7A5E)
{
    std::string directory = word(signature);
    std::string contents;
    const std::size_t start = 2 + 5 * (files.size() + 1);
    for (const auto& [tag, bytes] : files) {
        directory += static_cast<char>(tag) + word(bytes.size()) + word(start + contents.size());
        contents += bytes;
    }
    return directory + std::string(5, '\0') + contents;
}

TEST(PseudoRandom, FollowsItsSeed)
{
    core::zbr_srand(0);
    EXPECT_EQ(core::zbr_rand(), 0);
    EXPECT_EQ(core::zbr_rand(), 346);
    EXPECT_EQ(core::zbr_random(1), 0);
}

class KeyStore : public testing::Test {
protected:
    // A failed assertion here is fatal, so the test body does not run on a reader that never
    // opened.
    void SetUp() override { ASSERT_TRUE(memory.load("tmreader.dll") && memory.open(0)); }

    // Declared before memory and therefore destroyed after it.
    test::SimulatedBoard reader;
    TouchMemory memory;
};

TEST_F(KeyStore, ReadsInPiecesOf32)
{
    reader.board.memory = std::string(3, '-') + std::string(69, 'x') + "y";
    reader.requests.clear();
    EXPECT_EQ(memory.read(Device::Board, 3, 70), reader.board.memory.substr(3, 70));
    // The 70 bytes come as 32, 32 and 6, from addresses 3, 35 and 67. Each request ends with the
    // sum of its other bytes: 27 + 4 + 3 + 0 + 32 = 66.
    EXPECT_THAT(reader.requests, ElementsAre(ElementsAre(27, 4, 3, 0, 32, 66), ElementsAre(27, 4, 35, 0, 32, 98),
                                             ElementsAre(27, 4, 67, 0, 6, 104)));
    // 0xFFF0 + 32 is 0x10010, beyond a two-byte address.
    EXPECT_FALSE(memory.read(Device::Board, 0xFFF0, 32));
}

TEST_F(KeyStore, UnscramblesWithTheDevicesNumber)
{
    const std::string scrambledZeros = memoryWith({{Tag::SecretRing, std::string(6, '\0')}}, 0x75AE);
    reader.board.memory = scrambledZeros;
    EXPECT_EQ(memory.readFile(Device::Board, *memory.firstEntry(Device::Board)), "\x40\x57\x45\x9C\x9E\xD9");

    // A low byte above 127 counts as negative: 0x13 and 0xB4 make 0x12B4.
    reader.key = {"KEY-00\x13\xB4", scrambledZeros};
    ASSERT_TRUE(memory.readKeyNumber());
    const auto file = memory.readFile(Device::Key, *memory.firstEntry(Device::Key));
    // Seeding by hand with the number expected from the key repeats the draw behind the first
    // byte.
    core::zbr_srand(0x12B4);
    EXPECT_EQ(file->front(), static_cast<char>(core::zbr_random(255) + 1));
}

TEST_F(KeyStore, SaysWhyNothingWasFound)
{
    // The last image fills all 65536 addresses and has no zero entry, so the search runs off the
    // end.
    const std::pair<std::string, Status> cases[] = {
        {"no signature", Status::BadSignature},
        {memoryWith({}), Status::EndOfDirectory},
        {word(0x7A5E) + std::string(0xFFFE, 'x'), Status::ReadError},
    };
    for (const auto& [bytes, status] : cases) {
        reader.board.memory = bytes;
        EXPECT_FALSE(memory.find(Device::Board, Tag::SecretRing));
        EXPECT_EQ(memory.status(), status);
    }
}

class KeySources : public ModuleTest {
protected:
    KeySources()
    {
        setSetting("SetRSA", "TMdrv", "TMREADER.DLL");
        setSetting("SetRSA", "TMport", "1");
        // Where the board must be for TMport 1; RefusalsSayWhy moves it to 0x31E to make
        // initialisation fail.
        reader.base = 0x33E;
        queueDocument(kPaymentType, "[PAYMENT]\n");
    }

    // "0" leaves a ring in its file, "1" takes it from the board and "2" from the key applied to
    // the reader.
    void keepRings(const char* publicPlace, const char* secretPlace)
    {
        setSetting("SetRSA", "OpenType", publicPlace);
        setSetting("SetRSA", "CloseType", secretPlace);
    }

    void sign(const contracts::KeyAnswer& answer)
    {
        contracts::CryptoTask task = taskFor(QueueBase::Outgoing, answer);
        runCoding(task, nullptr, [this](const auto&) { ++waits; });
    }

    // A ring taken from a key passes through a .req file, which may not outlast the run, however
    // it ended.
    void TearDown() override { EXPECT_THAT(filesIn(kData, "*.req"), IsEmpty()); }

    test::SimulatedBoard reader;
    const std::string secretRing = client.folder.read("secring");
    int waits = 0;
};

TEST_F(KeySources, BoardGivesBothRings)
{
    const std::string longRing = secretRing + secretRing + secretRing;
    ASSERT_GT(longRing.size(), 2048U);
    reader.board.memory = memoryWith({{Tag::PublicRing, client.folder.read("pubring")}, {Tag::SecretRing, longRing}});
    // The image already holds copies, so with both files emptied the signature can only come from
    // the board.
    client.folder.write("pubring", "");
    client.folder.write("secring", "");
    keepRings("1", "1");
    sign({kDirector, kPassword});
    EXPECT_THAT(columnOf("STAT"), ElementsAre("4"));
    EXPECT_EQ(waits, 0);
}

TEST_F(KeySources, RingFromAKeyIsPrivateAndWipedAfterCancel)
{
    reader.key = {kKeyNumber, memoryWith({{Tag::SecretRing, secretRing}})};
    reader.board.memory = memoryWith({});
    keepRings("0", "2");

    contracts::CryptoTask task = taskFor(QueueBase::Outgoing, {});
    // Runs while the ring lies in its temporary file. The hard link keeps the contents reachable
    // after that name is removed, so the wipe can be checked below. The empty answer cancels the
    // signing.
    task.askKey = [this](const contracts::KeyRequest& request) {
        EXPECT_EQ(request.ident, kAccountant);
        const std::string path = folder.path(kData + filesIn(kData, "*.req").at(0));
        EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
        std::filesystem::create_hard_link(path, folder.path("trace"));
        return contracts::KeyAnswer{};
    };
    EXPECT_EQ(runCoding(task, nullptr, [](const auto&) {}), RunResult::NoSigner);
    EXPECT_EQ(folder.read("trace"), std::string(secretRing.size(), '\0'));
}

TEST_F(KeySources, RegisteredKeySignsWithoutAPrompt)
{
    // The matching number is in the third entry, so a search that stopped at the first Identity
    // would fail.
    reader.board.memory =
        memoryWith({{Tag::Identity, "KEY-0000"}, {Tag::SecretRing, "x"}, {Tag::Identity, kKeyNumber}});
    keepRings("0", "2");

    test::ModalScript script;
    script.then([this](QWidget& window) {
        EXPECT_EQ(window.windowTitle(), "Приложите ключ к считывателю");
        test::saveScreenshot(window, "rsa-key-wait");
        EXPECT_TRUE(test::waitUntil([&window] { return !test::labelsOf(window).contains("15"); }));
        reader.key = {kKeyNumber, memoryWith({{Tag::Identity, kDirector + '\0' + kPassword + '\0'}})};
        EXPECT_TRUE(test::waitUntil([&window] { return window.isHidden(); }));
    });
    signAs("");
    EXPECT_THAT(columnOf("STAT"), ElementsAre("4"));
    EXPECT_THAT(prompts, IsEmpty());
}

TEST_F(KeySources, KeyWithoutADirectoryFallsBackOnTheBoard)
{
    reader.key = {kKeyNumber, ""};
    reader.board.memory = memoryWith({{Tag::SecretRing, secretRing}});
    client.folder.write("secring", "");
    keepRings("0", "2");
    sign({kDirector, kPassword});
    EXPECT_THAT(columnOf("STAT"), ElementsAre("4"));
    EXPECT_EQ(waits, 1);
}

TEST_F(KeySources, RefusalsSayWhy)
{
    const std::string noData = "TM-устройство не содержит необходимых данных";
    const struct {
        const char* secretPlace;
        std::string board;
        // Nothing means that no key is applied; an empty string is a key without a directory.
        std::optional<std::string> key;
        std::string error;
    } cases[] = {
        {"0", memoryWith({{Tag::Identity, "KEY-0002"}}), "", "Ваш TM-ключ не зарегистрирован в системе"},
        {"0", memoryWith({{Tag::Identity, kKeyNumber}}), std::nullopt, "Ошибка чтения данных"},
        {"1", "no signature", "", "Ошибка чтения данных"},
        {"1", memoryWith({}), "", noData},
        {"1", memoryWith({{Tag::SecretRing, secretRing}}), "", noData},
        {"2", memoryWith({}), memoryWith({{Tag::PublicRing, "x"}}), noData},
    };
    for (const auto& [secretPlace, board, key, error] : cases) {
        // Errors pile up from run to run, and each case expects exactly one.
        boxes.clear();
        keepRings("1", secretPlace);
        reader.board.memory = board;
        reader.key = key ? std::optional(test::SimulatedBoard::Chip{kKeyNumber, *key}) : std::nullopt;
        sign({kDirector, kPassword});
        EXPECT_THAT(boxes.errors, ElementsAre(error));
    }

    reader.base = 0x31E;
    sign({kDirector, kPassword});
    EXPECT_EQ(boxes.errors.back(), "Ошибка инициализации TM-устройства");
    EXPECT_THAT(columnOf("STAT"), ElementsAre("12"));
}

}  // namespace
}  // namespace sealomega
