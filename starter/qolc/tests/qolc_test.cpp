#include "platform/os/path_resolver.h"
#include "platform/os/process.h"
#include "tests/support/folders.h"

#include <gmock/gmock.h>

namespace {

using testing::FieldsAre;
using testing::StartsWith;

class Qolc : public testing::Test {
protected:
    platform::ProcessResult qolc(std::vector<std::string> arguments) const
    {
        const std::string program = platform::storedPath(test::binPath("qolc"));
        return platform::runProcess({program, std::move(arguments), platform::storedPath(folder_.path())}).value();
    }

    test::TempFolder folder_;
};

TEST_F(Qolc, RunsASourceAndWhatItCompiledFromIt)
{
    folder_.write("слова.inc", "const string привет = \"Привет, \";");
    folder_.write("a.qol", "\xEF\xBB\xBF#include \"слова.inc\"\n"
                           "string main(string who, long n) { return привет + who + (n * 2); }");

    EXPECT_THAT(qolc({"--run", "a.qol", "мир", "40000"}), FieldsAre(0, "Привет, мир80000\n"));
    EXPECT_THAT(qolc({"a.qol", "-o", "a.qlx"}), FieldsAre(0, ""));
    EXPECT_THAT(qolc({"--run", "a.qlx", "банк", "1"}), FieldsAre(0, "Привет, банк2\n"));
    EXPECT_THAT(qolc({"--run", "a.qlx"}), FieldsAre(1, "Не хватает параметров для вызова\n"));
}

TEST_F(Qolc, ReportsFailuresAndLeavesNoOutput)
{
    folder_.write("bad.qol", "int main()\n{ return x; }");
    folder_.write("good.qol", "int x;");

    EXPECT_THAT(qolc({"bad.qol", "-o", "bad.qlx"}),
                FieldsAre(1, "Файл bad.qol:\nОшибка в строке 2, позиция 10: Неизвестное имя x\n"));
    EXPECT_FALSE(folder_.exists("bad.qlx"));
    EXPECT_EQ(qolc({"good.qol", "-o", "GOOD.QOL"}).exitCode, 1);
    EXPECT_EQ(folder_.read("good.qol"), "int x;");
    EXPECT_THAT(qolc({"good.qol"}), FieldsAre(2, StartsWith("Usage")));
}

}  // namespace
