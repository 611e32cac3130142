#include "account/queue_bases.h"
#include "crypto/ukt/ukt.h"
#include "kernel/data/io/paths.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/os/process.h"
#include "tests/support/user/user_folder.h"
#include "tools/ukt_make/file_pairs.h"

#include <gmock/gmock.h>

namespace ukt_make {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

const std::string kDirector = "Директор";
const std::string kAccountant = "Бухгалтер";
const std::string kPassword = "сезам";

std::string win(const std::string& utf8)
{
    return platform::winFromUtf8(utf8).bytes();
}

TEST(FilePairs, PatternsFindTheirFilesAndNameTheOutputs)
{
    const test::TempFolder folder;
    for (const char* name : {"b.txt", "A.TXT", "c.dat", "plain"})
        folder.write(std::string("in/") + name, name);
    const std::string in = platform::storedPath(folder.path("in")) + "\\";
    const std::string out = platform::storedPath(folder.path("out")) + "\\";
    const auto names = [&](std::string_view input, std::string_view output) {
        std::vector<std::string> pairs;
        const auto found = pairFiles(in + std::string(input), out + std::string(output));
        for (const FilePair& pair : found.value())
            pairs.push_back(core::getFileName(pair.input) + ">" + core::getFileName(pair.output));
        return pairs;
    };
    EXPECT_THAT(names("*.txt", "*.enc"), ElementsAre("A.TXT>A.enc", "b.txt>b.enc"));
    EXPECT_THAT(names("*.*", "x"), ElementsAre("A.TXT>A.TXT", "b.txt>b.txt", "c.dat>c.dat", "plain>plain"));
    EXPECT_THAT(names("b.*", "z.*"), ElementsAre("b.txt>z.txt"));
    EXPECT_THAT(names("c.dat", "d.out"), ElementsAre("c.dat>d.out"));
    EXPECT_THAT(names("absent.dat", "d.out"), testing::IsEmpty());
    EXPECT_FALSE(pairFiles(in + "*.txt", out + "fixed.out"));
    EXPECT_FALSE(pairFiles(in + "b.*", out + "z.enc"));
}

/// A user with two signatures in one key folder, and a configuration that names it.
class UktMake : public testing::Test, protected test::UserFolder {
protected:
    UktMake()
    {
        keys = platform::storedPath(folder.path("KEYS"));
        EXPECT_TRUE(platform::createFolders(keys));
        for (const std::string& name : {kDirector, kAccountant}) {
            char keyId[65]{};
            char publicKey[201]{};
            EXPECT_EQ(I_ZBRMakeKey(keys.c_str(), keys.c_str(), win(name).c_str(), win(kPassword).c_str(), "01.01.2026",
                                   "01.01.2027", "1", keyId, publicKey),
                      0);
        }
        writeText("ukt.cfg", "[UKT]\nOpenKey = " + platform::toUtf8(keys) + "\nCloseKey = " + platform::toUtf8(keys) +
                                 "\n\n[ROUND]\nCommand = s\nNAME = Директор\nPASS = сезам\n"
                                 "DeleteIn = 1\n"
                                 "\n[OWN]\nCommand = s\nInFile = in\\a.txt\nOutFile = own.sig\nNAME = Директор\n"
                                 "PASS = сезам\n"
                                 "\n[GONE]\nCommand = u\nParam1 = own.sig\n"
                                 "[GONE]\nCommand = s\nInFile = in\\gone.txt\nOutFile = gone.sig\nNAME = Директор\n"
                                 "PASS = сезам\n");
    }

    platform::ProcessResult run(std::vector<std::string> arguments) const
    {
        account::closeAllBase();
        return platform::runProcess(
                   {test::binPath("ukt_make"), std::move(arguments), platform::storedPath(folder.path())})
            .value();
    }

    /// Encrypted from the accountant for the director, as a bank would send it.
    std::string encryptedFor(std::string_view text) const
    {
        const std::string file = platform::storedPath(folder.write("work", text));
        EContext* context = nullptr;
        EXPECT_EQ(I_ZBRCreateEContext(&context), 0);
        EXPECT_EQ(I_ZBRMakeSignFile(context, file.c_str(), file.c_str(), keys.c_str(), keys.c_str(),
                                    win(kAccountant).c_str(), win(kPassword).c_str()),
                  0);
        EXPECT_EQ(I_ZBRAddToEContext(context, keys.c_str(), keys.c_str(), win(kAccountant).c_str(),
                                     win(kPassword).c_str(), keys.c_str(), win(kDirector).c_str(), 0),
                  0);
        EXPECT_EQ(I_ZBREncodeFile(context, file.c_str(), file.c_str()), 0);
        I_ZBRFree(reinterpret_cast<void**>(&context));
        return folder.read("work");
    }

    std::string keys;
};

TEST_F(UktMake, EncryptsAndDecryptsByPattern)
{
    folder.write("in/a.txt", "first");
    folder.write("in/b.txt", "");
    folder.write("in/c.dat", "other");
    folder.write("out/c.dat", "");
    ASSERT_EQ(run({"s", "ukt.cfg", "in/*.txt", "in/*.sig", kDirector, kPassword}).exitCode, 0);
    const auto encrypted = run({"e", "ukt.cfg", "in/*.sig", "out/*.enc", kDirector, kPassword, kAccountant});
    ASSERT_EQ(encrypted.exitCode, 0) << encrypted.output;
    ASSERT_EQ(run({"d", "ukt.cfg", "out/*.enc", "out/*.txt", kAccountant, kPassword, kDirector}).exitCode, 0);
    EXPECT_EQ(folder.read("out/a.txt"), "first");
    EXPECT_TRUE(folder.exists("out/b.txt"));
    EXPECT_FALSE(folder.exists("out/c.txt") || folder.exists("out/c.enc"));

    const auto refused = run({"d", "ukt.cfg", "out/*.enc", "again/*.txt", kAccountant, "не тот", kDirector});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_THAT(refused.output, HasSubstr("Ошибка выполнения [117]\nОшибка выполнения [117]\n"));
    EXPECT_THAT(refused.output, Not(HasSubstr("Ошибка выполнения [117]\nОшибка выполнения [117]\nОшибка")));
    EXPECT_FALSE(folder.exists("again/a.txt") || folder.exists("again/b.txt"));
    const std::string encryptedA = folder.read("out/a.enc");
    EXPECT_EQ(run({"d", "ukt.cfg", "out/a.enc", "out/a.enc", kAccountant, "не тот", kDirector}).exitCode, 2);
    EXPECT_EQ(folder.read("out/a.enc"), encryptedA) << "a failed step keeps its input, also as its output";

    // A section step that succeeds gives up its input when it says so.
    ASSERT_EQ(run({"-ROUND", "ukt.cfg", "in/a.txt", "in/a.two"}).exitCode, 0);
    EXPECT_FALSE(folder.exists("in/a.txt"));
    EXPECT_TRUE(folder.exists("in/a.two"));
}

TEST_F(UktMake, RefusesWhatItCannotDo)
{
    folder.write("in/a.txt", "first");
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* output;
    } cases[] = {
        {{}, 1, "Вызов: UKT_MAKE"},
        {{"e", "ukt.cfg", "in/a.txt", "a.enc", kDirector, kPassword}, 1, "Вызов: UKT_MAKE"},
        {{"x", "ukt.cfg", "DEFAULT", kDirector, kPassword}, 1, "Вызов: UKT_MAKE"},
        {{"-S", "ukt.cfg", "in/a.txt"}, 1, "Вызов: UKT_MAKE"},
        {{"s", "absent.cfg", "in/a.txt", "a.sig", kDirector, kPassword}, 1, "Невозможно открыть файл конфигурации"},
        {{"s", "ukt.cfg", "in/*.txt", "fixed.sig", kDirector, kPassword}, 2, "Ошибка использования шаблона"},
        {{"s", "ukt.cfg", "in/absent.txt", "a.sig", kDirector, kPassword}, 2, "Не найден входной файл in/absent.txt\n"},
        {{"e", "ukt.cfg", "in/*.非", "*.enc", kDirector, kPassword, kAccountant},
         2,
         "Не найден входной файл in/*.非\n"},
        {{"d", "ukt.cfg", "in/x.enc", "a.sig", kDirector, kPassword, kAccountant},
         2,
         "Не найден входной файл in/x.enc"},
        {{"-ABSENT", "ukt.cfg", "in/a.txt", "a.sig"}, 2, "Не найдена секция [ABSENT]\n"},
        {{"-ABSENT", "ukt.cfg", "in/absent.txt", "a.sig"}, 2, "Не найдена секция [ABSENT]\n"},
        {{"-ROUND", "ukt.cfg", "in/absent.txt", "a.sig"}, 2, "Не найден входной файл in/absent.txt\n"},
        {{"-GONE", "ukt.cfg", "in/a.txt", "a.sig"}, 2, "Не найден входной файл in\\gone.txt\n"},
    };
    for (const auto& [arguments, exitCode, output] : cases) {
        const auto result = run(arguments);
        EXPECT_EQ(result.exitCode, exitCode) << testing::PrintToString(arguments);
        EXPECT_THAT(result.output, HasSubstr(output)) << testing::PrintToString(arguments);
    }
    EXPECT_FALSE(folder.exists("fixed.sig") || folder.exists("a.sig") || folder.exists("gone.sig"));
}

TEST_F(UktMake, RunsASectionWhoseStepsNameTheirInputsOnce)
{
    folder.write("in/a.txt", "first");
    const auto signedOnce = run({"-OWN", "ukt.cfg", "nothing/*.*", "nowhere/*.*"});
    EXPECT_EQ(signedOnce.exitCode, 0) << signedOnce.output;
    EXPECT_EQ(folder.read("own.sig").size(), std::string("01").size() + 10 + 5 + 64);
    EXPECT_EQ(folder.read("in/a.txt"), "first");
}

TEST_F(UktMake, ExtractsTheListedAnswersInsideTheOutputFolder)
{
    const std::string answer = encryptedFor("answer");
    const auto receive = [&](const std::string& name, int type, std::string_view comment) {
        const std::string path = folder.write(kReceive + name, answer);
        ASSERT_TRUE(account::appendTask(path, type, platform::dosFromUtf8(comment), account::QueueBase::Incoming));
    };
    receive("a.ans", 68, "..\\..\\x");
    receive("b.ans", 17, "Выписка");
    receive("c.ans", 99, "unlisted");
    receive("d.ans", 68, "..");
    folder.write("out/_d.ans", "an earlier answer");

    const auto extracted = run({"x", "ukt.cfg", "DEFAULT", kDirector, kPassword, kAccountant, "out", "68", "17"});
    EXPECT_EQ(extracted.exitCode, 2) << extracted.output;
    EXPECT_THAT(extracted.output, HasSubstr("Ответ a.ans (тип 68) успешно выгружен\n"));
    EXPECT_THAT(extracted.output, HasSubstr("Ошибка при извлечении ответа d.ans (тип 68) [-1]\n"));
    EXPECT_EQ(folder.read("out/x"), "answer");
    EXPECT_EQ(folder.read("out/_b.ans"), "answer");
    EXPECT_EQ(folder.read("out/_d.ans"), "an earlier answer");
    EXPECT_FALSE(folder.exists("x") || folder.exists("a.ans") || folder.exists(kReceive + "a.ans"));
    EXPECT_TRUE(folder.exists(kReceive + "c.ans") && folder.exists(kReceive + "d.ans"));
    EXPECT_THAT(columnOf("SOURCE", account::QueueBase::Incoming), ElementsAre("c.ans", "d.ans"));
}

}  // namespace
}  // namespace ukt_make
