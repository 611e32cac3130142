/*
 * Drives the library through its Java entry: a small Java class is compiled, and each make() runs
 * it in a new process and returns the lines it printed, which are the callbacks it received and
 * the result. The tests compare those lines, the files produced and the log jukt.log in the
 * process's working folder. Of the commands used here, 0 signs, 1 encrypts, 2 decodes and 3 packs
 * and encrypts.
 */
#include "crypto/ukt/key_files.h"
#include "crypto/ukt/tests/ukt_fixture.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/os/process.h"
#include "platform/token/token.h"

#include <cstdlib>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// A last line without a newline still counts, because the npos of a failed find is cut down to the
// text's size. "a\n\nb" gives "a", "" and "b"; a closing newline adds no empty line, and empty
// text gives no lines.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// cp1251 "Фёдор №2", kept as "Федор N2".
const std::string kName = "\xD4\xB8\xE4\xEE\xF0 \xB9\x32";
const std::string kFolded = "\xD4\xE5\xE4\xEE\xF0 N2";

// Both users' keys in one folder, as a Java caller keeps them.
class JavaEntry : public test::UktFixture {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "java loads a library built with AddressSanitizer only with its runtime preloaded";
#endif
        ASSERT_EQ(makeKey(keys, kName.c_str(), "first"), 0);
        ASSERT_EQ(makeKey(keys, "Other", "second"), 0);
        const auto compiled = platform::runProcess(
            {JAVA_BIN "/javac",
             {"-d", folder.path("classes"), test::sourcePath("crypto/ukt/tests/java/UktNative.java")}});
        ASSERT_TRUE(compiled && compiled->exitCode == 0) << (compiled ? compiled->output : "no javac");
    }

    /// What the Java object was told, and the result, line by line.
    std::vector<std::string> make(int command, std::string_view in, std::string_view out, const std::string& name,
                                  std::string_view password, int log = 0, const std::string& workFolder = {})
    {
        // The texts come without a terminating zero, as Java arrays do; a zero, where there is one, ends them.
        const std::string pubDir = keys + std::string("\0ignored", 8);
        // Arguments travel as hex because a command-line argument ends at a zero byte, which
        // pubDir contains, and because cp1251 letters might be converted on the way. The 8 in
        // pubDir counts the zero and the seven letters after it; without it the literal would be
        // empty. The working folder decides where jukt.log appears.
        const auto run = platform::runProcess(
            {JAVA_BIN "/java",
             {"-Dfile.encoding=windows-1251", "-cp", folder.path("classes"), "UktNative", library, ukt::hexOf(pubDir),
              ukt::hexOf(keys), ukt::hexOf(in), ukt::hexOf(out), std::to_string(command), ukt::hexOf(name),
              ukt::hexOf(password), ukt::hexOf("operator"), std::to_string(log)},
             workFolder.empty() ? folder.path() : platform::storedPath(workFolder)});
        EXPECT_TRUE(run);
        auto lines = run ? linesOf(run->output) : std::vector<std::string>{};
        // Drops blank lines and the packer's progress lines, leaving only the callbacks and the
        // result to compare.
        std::erase_if(lines, [](const std::string& line) { return line.empty() || line.starts_with("\rcompressed"); });
        return lines;
    }

    const std::string keys = keyFolder("keys");
    // Not const, because the token test points it at a copy of the library.
    std::string library = test::binPath("ukt.so");
};

}  // namespace

TEST_F(JavaEntry, SignsEncryptsAndHandsBackTheSigners)
{
    const std::string plain = folder.write("plain", "[PAYMENT]\r\nSUM = 1\r\n");
    EXPECT_THAT(make(0, plain, folder.path("signed"), kName, "first", 1), ElementsAre("result 0"));
    EXPECT_THAT(make(3, folder.path("signed"), folder.path("packed"), kName, "first", 1), ElementsAre("result 0"));

    char keyId[65];
    // Asked without a secret folder or a password: the id comes from the public record.
    ASSERT_EQ(I_ZBRGetKey(keys.c_str(), nullptr, kName.c_str(), nullptr, nullptr, nullptr, keyId, nullptr), 0);
    // Two keys in the folder: the pack flag is told once for each.
    EXPECT_THAT(make(2, folder.path("packed"), folder.path("out"), "Other", "second", 1),
                ElementsAre("setSignID " + ukt::hexOf(kFolded), std::string("setSignKeyID ") + keyId, "setFlag PACK",
                            "setFlag PACK", "result 0"));
    EXPECT_EQ(folder.read("out"), "[PAYMENT]\r\nSUM = 1\r\n");

    // Runs with the log off, which the last check on the log relies on. No recipient is named in
    // any call, yet Other could decode the packed file above and the sender can decode this one.
    EXPECT_THAT(make(1, folder.path("signed"), folder.path("plain.enc"), kName, "first"), ElementsAre("result 0"));
    EXPECT_THAT(make(2, folder.path("plain.enc"), folder.path("out2"), kName, "first"),
                ElementsAre("setSignID " + ukt::hexOf(kFolded), std::string("setSignKeyID ") + keyId, "result 0"));

    const std::string log = folder.read("jukt.log");
    EXPECT_THAT(log, HasSubstr(" command=3\n"));
    EXPECT_THAT(log, HasSubstr(" userName=operator\n"));
    EXPECT_THAT(log, HasSubstr(" found sign=2\n"));
    EXPECT_THAT(log, HasSubstr(" Set flag PACK\n"));
    EXPECT_THAT(log, Not(HasSubstr("first"))) << "passwords are never logged";
    EXPECT_THAT(log, Not(HasSubstr("command=1"))) << "the plain run had its log off";
}

TEST_F(JavaEntry, TellsThePackFlagOnlyWhenTheSenderAskedToPack)
{
    // Such data travels packed in any case, or it could not be told from packed data.
    const std::string plain = folder.write("plain", "AP32 begins this note");
    ASSERT_THAT(make(0, plain, folder.path("signed"), kName, "first"), ElementsAre("result 0"));
    for (const int command : {1, 3}) {
        ASSERT_THAT(make(command, folder.path("signed"), folder.path("encoded"), kName, "first"),
                    ElementsAre("result 0"));
        const auto told = make(2, folder.path("encoded"), folder.path("out"), kName, "first");
        // With command 3 the flag is told twice, once for each of the two keys in the folder. With
        // command 1 it is not told at all, although this data was packed there too.
        EXPECT_EQ(std::ranges::count(told, "setFlag PACK"), command == 3 ? 2 : 0) << command;
        EXPECT_EQ(folder.read("out"), "AP32 begins this note");
    }
}

TEST_F(JavaEntry, FailuresAreLoggedAndUnknownCommandsDoNothing)
{
    const std::string plain = folder.write("plain", "order");
    // Java receives a bare 1; the code 117 can be seen only in the log.
    EXPECT_THAT(make(0, plain, folder.path("signed"), kName, "wrong", 1), ElementsAre("result 1"));
    EXPECT_FALSE(folder.exists("signed"));
    EXPECT_THAT(folder.read("jukt.log"),
                HasSubstr(" Error [117] - Bad call ZBRGet_Keys in I_ZBRMakeSignFile codenum:117\n\n"));

    // The call above has already left a jukt.log in the usual folder, so this one works in a
    // folder of its own, where any log would have to come from the unknown command.
    const std::string quiet = keyFolder("quiet");
    EXPECT_THAT(make(5, plain, folder.path("x"), kName, "first", 0, quiet), ElementsAre("result 0"));
    EXPECT_FALSE(folder.exists("x"));
    EXPECT_FALSE(folder.exists("quiet/jukt.log"));
}

TEST_F(JavaEntry, TheTokensPasswordIsASettingBesideTheLibrary)
{
    // An installation of its own, in which the library reads its settings.
    for (const char* name : {"ukt.so", "platformos.so"})
        folder.write(std::string("installed/") + name, platform::readFile(test::binPath(name)).value());
    // Set before the first make(), because ukt.ini is looked for beside the library that is
    // loaded.
    library = folder.path("installed/ukt.so");
    // The token's password is "elsewhere", so only a matching setting opens it. The variable set
    // next reaches the library through the environment that the Java process inherits.
    ASSERT_TRUE(platform::token::formatToken(folder.path("readers/one"), "elsewhere", {0xA000}));
    ::setenv(platform::token::kReadersVariable, folder.path("readers").c_str(), 1);

    const std::string plain = folder.write("plain", "order");
    folder.write("installed/ukt.ini", "[UKT]\r\nTokenPassword=elsewhere\r\n");
    EXPECT_THAT(make(0, plain, "etoken:\\1\\10", kName, "first", 1), ElementsAre("result 0"));
    // Each make() starts a new process, so the changed setting is read afresh. The setting is also
    // found without a section heading and with a bare newline. Signing itself still works here; it
    // is writing to the token that fails, with 124.
    folder.write("installed/ukt.ini", "TokenPassword=other\n");
    EXPECT_THAT(make(0, plain, "etoken:\\1\\11", kName, "first", 1), ElementsAre("result 1"));
    EXPECT_THAT(folder.read("jukt.log"), HasSubstr("Bad call write_file in I_ZBRMakeSignFile codenum:124"));
    ::unsetenv(platform::token::kReadersVariable);
}
