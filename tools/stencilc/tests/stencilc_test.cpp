/*
 * Tests the compiler on two levels. The ReportScript tests call compileScript directly and look at
 * the form, its bytes or the fault it throws; the Stencilc tests run the built program in a
 * temporary folder and look at what it prints and writes. Messages are compared as UTF-8, although
 * the compiler works in the DOS encoding, so outcome() converts the script on its way in and the
 * message on its way out.
 */
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/process.h"
#include "tests/support/folders.h"
#include "tools/stencilc/compiler.h"

#include <gmock/gmock.h>

namespace stencilc {
namespace {

using namespace std::string_literals;
using testing::_;
using testing::Each;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
namespace sds = core::sds;

// Gives "ok" for a script that compiles, so a fault that is no longer raised shows up as a wrong
// text. An exception of another type is not caught and fails the test by itself.
std::string outcome(std::string_view utf8)
{
    try {
        static_cast<void>(compileScript(platform::dosFromUtf8(utf8)));
        return "ok";
    } catch (const ScriptError& error) {
        return platform::toUtf8(error.message());
    }
}

TEST(ReportScript, WritesTheFileByteForByte)
{
    // The s suffix keeps the zero bytes; a plain literal would end at the first of them when made
    // into a string. These four bytes are a part that the script does not have.
    const std::string noPart = "\xFF\xFF\0\0"s;
    // The sections named after the colon are kept as bits. The number divided by 8 picks the byte:
    // 8 and 9 share byte 1, and 120 falls into byte 15.
    std::string follows(128, '\0');
    follows[1] = '\x81';
    follows[15] = '\x80';
    // Besides the layout this checks the cleaning of the source: each CR LF must arrive as a
    // single line feed, and the junk after the end-of-file mark must leave no trace. Numbers are
    // written low byte first, so 300 appears as 2C 01.
    EXPECT_EQ(encode(compileScript("lines = 300;\r\n#virtual table '3 (x) : 8, 9, 120;\r\n@x/10/c@\r\n#end\x1Ajunk")),
              "Stencil Document Compiled Script\nVersion 2.00\n\x1A"
              "\x0C\0\xFF\xFF\x2C\x01\0\xFF\xFF\xFF\xFF"
              "x\3\0\2\4\0\2\x0A \n\0\0"
              "\4\0\5\0\4\0\2\0\0\xFF\xFF"
              "\2\0"s +
                  std::string(7, '\0') + noPart + noPart + noPart + noPart + std::string(128, '\0') +
                  "\3\4\0\1\0\1\0"s + noPart + noPart + "\3\0\1\0"s + noPart + follows + "\x0C\0"s +
                  std::string(8, '\xFF'));
}

TEST(ReportScript, CompilesFormatsAndPaging)
{
    // The numbers and offsets below describe this very script, so a change to list.stencil has to
    // be followed here.
    const auto form = compileScript(platform::readFile(test::sourcePath("tools/stencilc/tests/list.stencil")).value());
    EXPECT_EQ(form.width, 24);
    EXPECT_EQ(form.lines, 6);
    EXPECT_EQ(form.paging, 0x8D);
    ASSERT_EQ(form.symbols.size(), 9U);
    EXPECT_EQ(form.symbols[6].type, sds::SymbolType::Format);
    for (const int text : {4, 5, 7, 8})
        EXPECT_EQ(form.symbols[text].type, sds::SymbolType::Text) << text;
    ASSERT_EQ(form.sections.size(), 2U);
    EXPECT_THAT(form.sections[0], FieldsAre(0, 4, 1, false, _, _));
    EXPECT_THAT(form.sections[1], FieldsAre(1, 7, 2, false, _, _));
    EXPECT_THAT(form.sections[1].parts,
                ElementsAre(FieldsAre(_, 1), FieldsAre(sds::kNone, 0), FieldsAre(_, 1), FieldsAre(_, 1)));
    EXPECT_THAT((std::array{form.filter, form.name, form.version, form.pageEnd}), Each(sds::kNone));
    // Only the beginning is compared, because data runs on with other texts after this one; the
    // zero at the end of the expected bytes shows that the text stops there.
    EXPECT_THAT(form.data.substr(form.symbols[6].value), testing::StartsWith("\2\2\0\6 :\2\1\7*\0"s));
    EXPECT_THAT(form.data.substr(form.sections[1].parts[sds::kTable].text),
                testing::StartsWith("\2\2\0\1\2  \2\6\0\0\0 \7\0\x08\0 \2\5\0\0\0  paid\n\0"s));
    // The two offsets bound the bytes to compare, so this also requires the format to be stored
    // directly after the field.
    EXPECT_EQ(form.data.substr(form.pageLineField, form.pageLineFormat - form.pageLineField), "\2\3\0\0\0 \1\0"s);
}

TEST(ReportScript, CountsLines)
{
    // The head has four lines of body, but its remark is not counted, which leaves 3. The line
    // part begins with an empty line that does not count, which leaves 1. A #text has 0, the tail
    // is empty, and in the last table the line of #next counts as well, which gives 2. Section 0
    // comes first in the form although the script has none, so index and number agree.
    const auto form = compileScript("#head '1;\na\n# remark\n\nb\n#line '1;\n\na\n#text '1 ();\na\n#tail '1;\n"
                                    "#table '2 ();\na\n#next\n#end");
    EXPECT_EQ(form.sections[1].parts[sds::kHead].lines, 3);
    EXPECT_EQ(form.sections[1].parts[sds::kLine].lines, 1);
    EXPECT_EQ(form.sections[1].parts[sds::kTable].lines, 0);
    EXPECT_EQ(form.sections[1].parts[sds::kTail].lines, 0);
    EXPECT_EQ(form.sections[2].parts[sds::kTable].lines, 2);
}

TEST(ReportScript, NamesTheFaultAndItsLine)
{
    const std::string table = "format F = \"@/1@\" \"@/0@\"; string FILTER = \"\";\n#table '1 (x);\n";
    std::string manyNames;
    for (int number = 0; number < 247; ++number)
        manyNames += formatText("string s%d = \"\";", number);

    // Many scripts stop right where the fault should be found. If the check did not work, the
    // compiler would run into the end of the text and report a different message.
    const struct {
        std::string source, message;
        int line;
    } cases[] = {
        {"width = 5;\n", "Отсутствует #end", 2},
        {"width = 501;", "Плохой размер листа", 1},
        {"lines = 000001;", "Очень большое число", 1},
        {"lines = 0;", "Неправильная константа", 1},
        {"lines = 5; lines = 6;", "Размер документа уже задан", 1},
        {"width 5;", "Ожидалось встретить =", 1},
        {"width = 5\nlines", "Незавершенное выражение", 2},
        {"string " + std::string(34, 'n') + " ", "Очень длинное имя", 1},
        {"string head = ", "Неверное использование head", 1},
        {"string имя = \"@/1@\";", "Неверное использование типа string", 1},
        {"string PAGE = ", "Имя PAGE уже использовано", 1},
        {manyNames, "Слишком много переменных", 1},
        {"name = \"a\"; name = ", "Имя 'name' уже использовано", 1},
        {"width = UNLIMITED; lines = 9; paging = up;",
         "Не задано кол-во строк на листе. Невозможно использовать команду paging", 1},
        {"first = on;", "Режим нумерации страниц уже был задан", 1},
        {"format F = \"@/w@\";", "Не задана ширина листа. Невозможно использовать /w", 1},
        {"PAGELINE (PAGE) = \"\";", "Неверное число аргументов в вызове формата", 1},
        {"#entry (a); b\n", "Синтаксическая ошибка", 1},
        {"#entry (a b);", "Пропущена )", 1},
        {"#foot '1;", "Неверная команда foot", 1},
        {"#virtual head '1;", "Неверное использование команды #virtual", 1},
        {"#head '121;", "Неправильная константа", 1},
        {"#head '3;\n#head '3;", "Невозможно переопределить таблицу", 2},
        {"#head '2 = 1;", "Использование ссылки на несуществующий раздел", 1},
        {"#head '1;\n#head '2 = 1;\n\n#end", "Раздел не должен содержать текста, т.к. наследуется", 3},
        {"#head '1;\n@COUNT@", "Неизвестное имя COUNT", 2},
        {"#tail '1;\n#next\n", "Неверное использование #next", 2},
        {"width = 9; lines = 2; paging = up;\n#head '1;\na\n#end", "Плохой размер листа", 4},
        {table + "#next\n#next\n", "Неверное использование команды #next", 4},
        {table + "@FILTER@", "Неизвестное имя FILTER", 3},
        {table + "@x/c@", "Необходимо задать размер поля", 3},
        {table + "@x/256@", "Неправильный размер поля", 3},
        {table + "@x/1/l/r@", "Формат поля уже был определен", 3},
        {table + "@x/1/x@", "Неверное использование ключа x", 3},
        {table + "@x/1/zz@", "Неверное использование суффикса z", 3},
        {table + "@x/q@", "Неправильный ключ в поле", 3},
        {table + "@x 1@", "Ожидалось встретить / или @", 3},
        {table + "@F(x)@", "Неверное число аргументов в вызове формата", 3},
        {table + "@F(x, F)@", "Параметр поля или формата не должен содержать полей", 3},
        {table + std::string(70000, 'a'), "Не хватает памяти", 3},
    };
    // The label is cut to 100 characters because one of the scripts is 70000 letters long.
    for (const auto& [source, message, line] : cases)
        EXPECT_EQ(outcome(source), message + " в строке " + std::to_string(line)) << source.substr(0, 100);
}

std::string run(const test::TempFolder& folder, std::vector<std::string> arguments)
{
    return platform::runProcess({test::binPath("stencilc"), std::move(arguments), folder.path()}).value().output;
}

TEST(Stencilc, CompilesEveryMatchingFile)
{
    const test::TempFolder folder;
    folder.write("A.B.C", "#end");
    folder.write("bad.txt", "\n?");
    folder.write("plain", "#end");
    // The pattern must also find the name without a dot. The bad file stands between two good
    // ones, which shows that a fault does not stop the run, and its line is 2 because the empty
    // first line is skipped as a blank.
    EXPECT_THAT(run(folder, {"*.*"}),
                testing::EndsWith("version 2.00\n"
                                  "\nCompiling A.B.C to A.SDS ...  Ok.\n"
                                  "\nCompiling bad.txt to bad.SDS ... Неправильное имя в строке 2\n"
                                  "\nCompiling plain to plain.SDS ...  Ok.\n"
                                  "\n\t1 error(s) detected\n\t2 file(s) compiled\n\n"));
    EXPECT_TRUE(sds::decode(folder.read("A.SDS")));
    // Compilation fails before anything is written, so not even an empty form may appear.
    EXPECT_FALSE(folder.exists("bad.SDS"));
}

TEST(Stencilc, RefusesWhatItCannotDo)
{
    const test::TempFolder folder;
    folder.write("list.txt", "#end");
    EXPECT_THAT(run(folder, {}), HasSubstr("Usage: STENCILC"));
    // Four characters are one more than an extension may have.
    EXPECT_THAT(run(folder, {"list.txt", "form"}), HasSubstr("Illegal extension : form\n\nUsage"));
    EXPECT_THAT(run(folder, {"*.src"}), HasSubstr("File(s) not found"));
    // The pattern differs from the file name in case and still has to find it. The output list.TXT
    // then counts as the source itself, so the program must refuse to write and leave the script
    // as it was.
    EXPECT_THAT(run(folder, {"LIST.*", "TXT"}), HasSubstr("Невозможно писать в list.TXT"));
    EXPECT_EQ(folder.read("list.txt"), "#end");
}

}  // namespace
}  // namespace stencilc
