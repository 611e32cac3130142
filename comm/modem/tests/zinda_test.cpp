/*
 * Runs short login scripts through the interpreter on a line with scripted input, and checks the
 * result code, the text shown in the window and the bytes typed to the line. Most tests go through
 * run(), which writes the source to a file and cuts the banner from the output. The tests that
 * need their own timer or a file that does not exist build the channel and the line themselves.
 */
#include "comm/modem/tests/scripted_line.h"
#include "comm/modem/zinda/zinda.h"
#include "tests/support/folders.h"
#include "tests/support/scripted_bank/scripted_bank.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

class Zinda : public testing::Test, protected test::RecordingSession {
protected:
    struct Outcome {
        int result;
        std::string printed;  ///< After the banner, UTF-8.
        std::string sent;
    };

    // The input is what the far side says. The printed text is cleared first because the tables
    // call this many times on one fixture.
    Outcome run(std::string_view source, std::string input = {})
    {
        printed.clear();
        const std::string path = folder.write("login.znd", source);
        dialink::Channel channel(block);
        test::ScriptedLine line(channel, settings, std::move(input));
        const int result = zinda::runScript(line, path, "demo", "secret");
        const std::string banner = "script language compiler.\x1b[0m\r\n";
        // Everything up to the end of the banner is dropped, so this relies on the interpreter
        // having printed it, even for a script with errors.
        return {result, printed.substr(printed.find(banner) + banner.size()), line.written};
    }

    test::TempFolder folder;
    dialink::LineSettings settings;
};

TEST_F(Zinda, RunsScripts)
{
    // Some rows pin down rules that differ from C. In "1 || 0 && 0" the operators rank equally and
    // go from left to right, which gives 0, and "intcount" declares count. wait() gives the
    // position of the text it met, counted from 1, or 0 for none, so "BUSY" as the second choice
    // prints 2 after the echoed input.
    const struct {
        std::string_view source, input;
        int result;
        std::string_view printed, sent;
    } cases[] = {
        {"exit(5);", "", 1, "", ""},
        {"exit(0);", "", 0, "", ""},
        {"prints(\"end\");", "", 0, "end", ""},
        {"int x; x = 1 || 0 && 0; printn(x);", "", 0, "0", ""},
        {"int a, b = 2; a = b * 3 + 1; printn(a);", "", 0, "7", ""},
        {"int a; a = - - 1; printn(a); a = 1 - - 1; printn(a);", "", 0, "12", ""},
        {"int a; a = !0 + !5 * 2; printn(a);", "", 0, "1", ""},
        {"intcount; count = 3; printn(count);", "", 0, "3", ""},
        {"str a = \"b\"; if (a < \"c\") printn(1); else printn(2);", "", 0, "1", ""},
        {"int i; while (1) { i = i + 1; if (i == 3) break; } printn(i);", "", 0, "3", ""},
        {"printn(wait(30, \"CONNECT\", \"BUSY\"));", "ATDT\r\nBUSY\r\n", 0, "ATDT\r\nBUSY2", ""},
        {"printn(wait(30, \"CONNECT\", \"BUSY\"));", "", 0, "0", ""},
        {"detecton(); printn(wait(30, \"LOGIN\")); exit(1);",
         "**\x18"
         "B00",
         0,
         "**\x18"
         "B00",
         ""},
        {"detecton(); detectoff(); printn(wait(1, \"LOGIN\"));", "B00", 0, "B000", ""},
        {"str logname; send(logname); send(\"^M\"); send(password);", "", 0, "", "demo\rsecret"},
        {"send(\"a\\nb\\\\^J^\");", "", 0, "", "a\nb\\\n^"},
        {"// a comment\r\nexit(0);\r\n\x1a"
         "exit(1);",
         "", 0, "", ""},
    };
    for (const auto& [source, input, result, shown, sent] : cases) {
        const Outcome outcome = run(source, std::string(input));
        EXPECT_EQ(outcome.result, result) << source;
        EXPECT_EQ(outcome.printed, shown) << source;
        EXPECT_EQ(outcome.sent, sent) << source;
    }
}

TEST_F(Zinda, ReportsErrorsAndDoesNotRunAScriptWithThem)
{
    // Faults found while the script is read give 1, and those met while it runs give -3. An
    // unknown function belongs to the first kind and an undeclared variable to the second. A
    // comment must start its line, so a single space before it makes it a syntax error.
    const struct {
        std::string_view source;
        int result;
        std::string_view message;
    } cases[] = {
        {"send(\"x\"); foo(1);", 1, "ZND: Неверное имя функции foo\r\n"},
        {"send(1, 2);", 1, "ZND: Неверное число аргументов функции send\r\n"},
        {"int a;", 1, "ZND: Синтаксическая ошибка\r\n"},
        {" // not a comment\nexit(0);", 1, "ZND: Синтаксическая ошибка\r\n"},
        {"break;", 1, "ZND: BREAK вне цикла\r\n"},
        {"while (0) continue; continue;", 1, "ZND: CONTINUE вне цикла\r\n"},
        {"int a; a = 1 / 0;", -3, "ZND: Деление на ноль\r\n"},
        {"str s; if (s == 1) exit(0);", -3, "ZND: Несоответствие типов операндов в операции ==\r\n"},
        {"int a; a = \"x\";", -3, "ZND: Несоответствие типов операндов в операции =\r\n"},
        {"b = 1;", -3, "ZND: Неверное имя переменной b\r\n"},
        {"int logname;", 1, "ZND: Синтаксическая ошибка\r\n"},
        {"int a; str a; exit(0);", -3, "ZND: Переменная a уже используется\r\n"},
        {"wait();", -3, "ZND: Нет операндов в стеке\r\n"},
        {"int averyveryverylongname; exit(0);", 1, "ZND: Синтаксическая ошибка\r\n"},
    };
    for (const auto& [source, result, message] : cases) {
        const Outcome outcome = run(source);
        EXPECT_EQ(outcome.result, result) << source;
        EXPECT_EQ(outcome.printed, message) << source;
        // The first script has a good send() before the unknown function, so an empty line proves
        // that the whole source is checked before any of it runs.
        if (result > 0) {
            EXPECT_EQ(outcome.sent, "") << source;
        }
    }
}

TEST_F(Zinda, NumbersAreThirtyTwoBitsAndALargerOneIsASyntaxError)
{
    // The minus is an operator applied to a literal, so "-2147483648" fails on 2147483648 before
    // it could be negated. The smallest number has to be computed, as in "-2147483647 - 1".
    // Leading zeros do not count towards the size.
    const struct {
        std::string_view literal;
        std::string_view printed;
    } cases[] = {
        {"2147483647", "2147483647"},
        {"0002147483647", "2147483647"},
        {"0", "0"},
        {"-2147483647 - 1", "-2147483648"},
        {"2147483648", "ZND: Синтаксическая ошибка\r\n"},
        {"-2147483648", "ZND: Синтаксическая ошибка\r\n"},
        {"4294967295", "ZND: Синтаксическая ошибка\r\n"},
        {"4294967296", "ZND: Синтаксическая ошибка\r\n"},
        {"99999999999999999999", "ZND: Синтаксическая ошибка\r\n"},
    };
    for (const auto& [literal, printed] : cases) {
        const std::string source = "int a; a = " + std::string(literal) + "; printn(a);";
        const Outcome outcome = run(source);
        EXPECT_EQ(outcome.printed, printed) << literal;
        EXPECT_EQ(outcome.result, printed.starts_with("ZND") ? 1 : 0) << literal;
    }
}

TEST_F(Zinda, CallStatementsDoNotFillTheStack)
{
    // Neither call's result is used. If a statement left its value behind, these 80 calls would
    // pile up on the stack.
    std::string source;
    for (int i = 0; i < 40; ++i)
        source += "send(\"a\"); wait(0, \"x\");\n";
    const Outcome outcome = run(source);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.sent, std::string(40, 'a'));
}

TEST_F(Zinda, AStopEndsEvenALoopThatNeverTouchesTheLine)
{
    // The state is set before the start, and the loop calls no function, so the interpreter itself
    // has to look at the state between steps.
    state = contracts::ChannelState::Ending;
    EXPECT_EQ(run("int i; while (1) i = i + 1;").result, -4);
}

TEST_F(Zinda, AStopWhileSendingTypesNoMore)
{
    const std::string path = folder.write("login.znd", "send(\"secret\");");
    dialink::Channel channel(block);
    test::ScriptedLine line(channel, settings, {});
    // The user leaves while the first letter goes out.
    channel.setTimer(dialink::SystemTimer({.sleep = [&](dialink::Centiseconds) {
        if (!line.written.empty())
            state = contracts::ChannelState::Ending;
    }}));
    EXPECT_EQ(zinda::runScript(line, path, "demo", "secret"), zinda::kLineLost);
    EXPECT_EQ(line.written, "s");
}

TEST_F(Zinda, ExpressionsTooDeepAreASyntaxError)
{
    // The expression is well formed, so the error comes from the depth of 200 brackets alone. The
    // limit turns deep nesting into a message to the user.
    const std::string deep = "int a; a = " + std::string(200, '(') + "1" + std::string(200, ')') + ";";
    EXPECT_EQ(run(deep).printed, "ZND: Синтаксическая ошибка\r\n");
}

TEST_F(Zinda, AMissingScriptCannotRun)
{
    dialink::Channel channel(block);
    test::ScriptedLine line(channel, settings, {});
    EXPECT_EQ(zinda::runScript(line, folder.path("missing.znd"), "demo", "secret"), zinda::kCannotRun);
}

}  // namespace
