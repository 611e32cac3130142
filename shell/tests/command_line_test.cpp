/*
 * Hands lists of start words to takeCommandLine and compares the StartOptions it returns, and what
 * it leaves in the words, with what is expected. The lists go through take, which passes pointers
 * into the caller's own strings, so a test can see afterwards which words were wiped.
 */
#include "platform/os/encoding.h"
#include "shell/startup/command_line.h"

#include <gmock/gmock.h>

namespace shell {
namespace {

StartOptions take(std::vector<std::string>& words)
{
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    return takeCommandLine(arguments);
}

TEST(CommandLine, FindsTheProfile)
{
    // An empty, blank or quoted-empty word and one starting with - or @ name no profile. Of plain
    // words the last wins. Modes 4 and 1 put their third field in its place, but ~2,16,order.req
    // leaves ONE standing.
    struct {
        std::vector<std::string> words;
        std::optional<std::string> profile;
    } cases[] = {
        {{}, std::nullopt},
        {{"", " ", "\"\"", "-here", "@me"}, std::nullopt},
        {{"ONE", "TWO"}, "TWO"},
        {{"ONE", "~4,0,CASHIER"}, "CASHIER"},
        {{"ONE", "~1,0,list.txt"}, "list.txt"},
        {{"ONE", "~2,16,order.req"}, "ONE"},
    };
    for (auto& [words, profile] : cases)
        EXPECT_EQ(take(words).profile, profile) << testing::PrintToString(words);
}

TEST(CommandLine, ReadsEveryTokenAndWipesThePasswords)
{
    std::vector<std::string> words{"\"-/srv/Мой банк\"", "@Анна Л", "&пароль", "~4,0,CASHIER,Директор,фраза"};
    const StartOptions options = take(words);

    EXPECT_EQ(options.installation, "/srv/Мой банк"_dos);
    EXPECT_EQ(options.person, (Credentials{"Анна Л"_dos, "пароль"_dos}));
    EXPECT_EQ(options.job.mode, StartMode::Session);
    EXPECT_EQ(options.job.keyName, "Директор"_dos);
    EXPECT_EQ(options.job.keyPassword, "фраза"_dos);
    EXPECT_EQ(words[1], "@Анна Л");
    // Wiping keeps the length, so both password words must now be zeros from end to end.
    EXPECT_THAT(words[2] + words[3], testing::Each('\0'));
}

TEST(CommandLine, AJobKeepsItsEmptyFieldsAndNothingOfTheJobBefore)
{
    // Split at the commas, the second token is 3, empty, empty, name. Its missing password must
    // come out empty, not as phrase from the first token.
    std::vector<std::string> words{"~4,0,CASHIER,key,phrase", "~3,,,name"};
    const StartJob job = take(words).job;
    EXPECT_EQ(job.mode, StartMode::PrintBatch);
    EXPECT_EQ(job.file, "");
    EXPECT_EQ(job.keyName, "name");
    EXPECT_EQ(job.keyPassword, "");
}

}  // namespace
}  // namespace shell
