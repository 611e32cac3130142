/*
 * Checks how `Utility` starts its program, using a shell script in a temporary folder instead of
 * certutil. The script and the tests talk through files beside it: `PRINT` and `EXIT` tell it what
 * to print and return, and `args` records what it was given. A test therefore writes those files
 * first, runs an operation, and reads `args` before the next run overwrites it.
 */
#include "crypto/delta/utility/utility.h"
#include "platform/os/path_resolver.h"
#include "tests/support/folders.h"
#include "tests/support/user/message_boxes.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace sealdelta {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// `Utility` takes stored paths but hands real ones to the program, so calls use this form while
// the expected arguments keep the real path.
std::string stored(const std::string& real)
{
    return platform::storedPath(real);
}

/// A program in place of the utility: it notes its arguments a line each, prints what PRINT names, and exits with
/// the code that EXIT holds.
class UtilityRuns : public testing::Test {
protected:
    UtilityRuns()
    {
        // `dirname "$0"` lets the script find its files whatever the current folder is. Without
        // `EXIT` it returns 0, and without `PRINT` it prints nothing.
        folder.write("fake", "#!/bin/sh\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
                             "[ -f \"$(dirname \"$0\")/PRINT\" ] && cat \"$(dirname \"$0\")/PRINT\"\n"
                             "exit $(cat \"$(dirname \"$0\")/EXIT\" 2>/dev/null || echo 0)\n");
        // A freshly written file has no execute permission, and without it the program could not
        // start.
        std::filesystem::permissions(folder.path("fake"), std::filesystem::perms::owner_all);
    }

    [[nodiscard]] std::vector<std::string> arguments() const
    {
        std::vector<std::string> lines;
        std::string text = folder.read("args");
        // Each argument ends with a newline, so the loop takes them all and an empty argument
        // shows as an empty string. An argument with a newline inside would show as two.
        for (std::size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1))
            lines.push_back(text.substr(0, end));
        return lines;
    }

    // Has to be declared before `utility`, whose initializer asks it for paths. The script itself
    // is written later, in the constructor's body, which is early enough because `Utility` only
    // keeps the path.
    test::TempFolder folder;
    test::MessageBoxes boxes;
    Utility utility{stored(folder.path("fake")), stored(folder.path("utility.log")),
                    providers::Attendance::Interactive};
};

TEST_F(UtilityRuns, PassesEachProfileSubjectAndPathAsOneArgument)
{
    const std::string input = folder.write("с пробелом/вход \"1\".txt", "документ");
    const std::string output = folder.path("с пробелом/выход.txt");
    const WinText profile = "Главный бухгалтер \"ООО\""_win;

    EXPECT_EQ(utility.sign(stored(input), stored(output), profile), 0);
    EXPECT_THAT(arguments(),
                ElementsAre("-sign", "-profile", "Главный бухгалтер \"ООО\"", "-in", input, "-out", output));

    EXPECT_EQ(utility.decrypt(stored(input), stored(output), {}), 0);
    EXPECT_THAT(arguments(), ElementsAre("-decrypt", "-in", input, "-out", output));

    EXPECT_EQ(utility.encrypt(stored(input), "/C=RU/CN=Банк \"Север\" & Ко"_dos, {}), 0);
    // Seven arguments: the operation, two each for `-in`, `-out` and `-recsubj`, and no `-profile`
    // pair, as the profile is empty.
    auto encrypting = arguments();
    ASSERT_EQ(encrypting.size(), 7U);
    // The program reads a copy in the same folder and writes to the original path, which is how
    // the file is encrypted in place.
    EXPECT_THAT(encrypting[2], HasSubstr(folder.path("с пробелом/")));
    EXPECT_NE(encrypting[2], input);
    EXPECT_FALSE(std::filesystem::exists(encrypting[2])) << "the copy made for the utility stays";
    // The copy's name isn't known beforehand, so a fixed word takes its place for the comparison
    // of the whole list.
    encrypting[2] = "COPY";
    EXPECT_THAT(encrypting,
                ElementsAre("-encrypt", "-in", "COPY", "-out", input, "-recsubj", "/C=RU/CN=Банк \"Север\" & Ко"));
}

TEST_F(UtilityRuns, VerifiesACopyThatTheUtilityDeletes)
{
    const std::string file = folder.write("ответ.txt", "подписанный");
    EXPECT_EQ(utility.verify(stored(file), "профиль"_win), 0);
    const auto verifying = arguments();
    ASSERT_EQ(verifying.size(), 9U);
    EXPECT_THAT(std::vector(verifying.begin(), verifying.begin() + 3), ElementsAre("-verify", "-profile", "профиль"));
    EXPECT_EQ(verifying[3], "-in");
    EXPECT_NE(verifying[4], file);
    EXPECT_THAT(std::vector(verifying.begin() + 5, verifying.end()), ElementsAre("-out", file, "-delete", "1"));
    // The script ignores `-delete`, so it is the scratch file's own cleanup that this proves.
    EXPECT_FALSE(std::filesystem::exists(verifying[4]));
}

TEST_F(UtilityRuns, CollectsAndLogsAllOutputAndGivesTheExitCode)
{
    const std::string line = "Not trusted (unknown signer): /CN=Кто-то\n";
    std::string printed;
    // More than 204800 bytes, well above what a pipe usually buffers: a runner that waited for the
    // exit before reading would hang here.
    while (printed.size() <= 200 * 1024)
        printed += line;
    // Comes last, so `signedBy` finds it only if the output was collected to its end.
    printed += "Signer: /C=RU/CN=Bank\n";
    folder.write("PRINT", printed);
    folder.write("EXIT", "5");

    EXPECT_EQ(utility.decrypt(stored(folder.write("in", "x")), stored(folder.path("out")), {}), 5);
    EXPECT_EQ(utility.output(), printed);
    EXPECT_EQ(folder.read("utility.log"), printed);
    EXPECT_TRUE(utility.signedBy("/C=RU/CN=Bank"));
}

TEST_F(UtilityRuns, TellsWhenTheProgramCannotStart)
{
    Utility missing(stored(folder.path("nowhere/certutil")), stored(folder.path("log")),
                    providers::Attendance::Interactive);
    EXPECT_EQ(missing.sign(stored(folder.write("in", "x")), stored(folder.path("out")), {}), kNotStarted);
    ASSERT_EQ(boxes.errors.size(), 1U);
    EXPECT_THAT(boxes.errors[0], HasSubstr("Ошибка при операции CreateProcess.\nОписание ошибки"));

    Utility silent(stored(folder.path("nowhere/certutil")), stored(folder.path("log")), providers::Attendance::Silent);
    // The silent run gives the same code but adds no box: the count below is still the 1 from the
    // interactive run.
    EXPECT_EQ(silent.sign(stored(folder.path("in")), stored(folder.path("out")), {}), kNotStarted);
    EXPECT_EQ(boxes.errors.size(), 1U);
}

}  // namespace
}  // namespace sealdelta
