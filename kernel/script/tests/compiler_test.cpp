/*
 * Checks the compiler from outside: which message and position a faulty source gives, which
 * instructions a correct one turns into, and how further source files are found. The tests are
 * mostly tables of small sources that go through build, whose messages the fixture gathers in
 * messages_. For the instruction tests, codeOf boils a listing down to one line that can be
 * compared as text. The expected texts are exact, so a change in wording, in the order of messages
 * or in the size of an instruction shows up here.
 */
#include "kernel/script/tests/script_fixture.h"

#include "kernel/script/runtime/listing.h"
#include "kernel/script/runtime/program.h"
#include "platform/os/format_text.h"

#include <regex>

namespace core {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

// A count of zero or less gives an empty text.
std::string repeated(std::string_view text, int count)
{
    std::string result;
    while (count-- > 0)
        result += text;
    return result;
}

class Compiler : public ScriptFixture {
protected:
    /// The instructions of the last function, without those that open and close every function.
    std::string codeOf(const std::string& source)
    {
        const auto program = build(source);
        // The message takes the place of the code, so a source that fails to compile shows its
        // reason in the failed comparison.
        if (!program)
            return lastMessage();
        std::string code = listFunctions(program->image(), {});
        // The last START_LOCAL begins the last function; the functions listed before it are
        // dropped, which is why the sources put the function of interest last.
        code.erase(0, code.rfind("START_LOCAL"));
        // Folds the lines into one. The end of a line, with its padding and the address that opens
        // the next line, becomes "; ".
        code = std::regex_replace(code, std::regex(" *\n0000:.... "), "; ");
        // The first separator follows START_LOCAL, so the text starts with the instruction after
        // it.
        const std::size_t start = code.find("; ") + 2;
        // The cut falls before the last POP_NUM 0, which belongs to the closing code. Jump targets
        // are then shortened, 0000:0015 to @15; a target from 0000:0100 up would keep its full
        // form.
        return std::regex_replace(code.substr(start, code.rfind("; POP_NUM 0") - start), std::regex("0000:00"), "@");
    }
};

// Each source holds one mark, placed where the compiler has to report the error. The table also
// fixes some limits: the 49th parameter of a function is refused, and after 256 open parentheses
// the next one is reported as lack of memory, however many follow.
TEST_F(Compiler, ReportsTheFirstErrorWithItsPosition)
{
    // The backquote marks the position and is not compiled.
    const struct {
        std::string source, message;
    } cases[] = {
        {"int x `y;", "Пропущена ';'"},
        {"int x[2`;", "Пропущена ']'"},
        {"void f() { int x; x`[0] = 1; }", "Пропущена '='"},
        {"void f() { { ; `", "Пропущена '}'"},
        {"void f() { do ; `if", "Пропущено ключевое слово 'while'"},
        {"void f() { {`} }", "Синтаксическая ошибка"},
        {"`if", "Синтаксическая ошибка"},
        {"int a[2] `= 1;", "Синтаксическая ошибка"},
        {"void f(var_list a, `int b);", "Синтаксическая ошибка"},
        {"void f() { for (`int i;;); }", "Синтаксическая ошибка"},
        {"int f(); int x = `f();", "Синтаксическая ошибка"},
        {"int x = 1 `&& 1;", "Синтаксическая ошибка"},
        {"`#include <a\"", "Синтаксическая ошибка"},
        {"void `" + repeated("f", 60) + "() initial;", "Синтаксическая ошибка"},
        {"void f(" + repeated("int,", 48) + "`int);", "Синтаксическая ошибка"},
        {"int x =\n  `игрек;", "Неизвестное имя игрек"},
        {"int x = 1 + `\"a\";", "Несоответствие типов"},
        {"date d; money m = `d;", "Несоответствие типов"},
        {"pointer p; int x = p < `1;", "Несоответствие типов"},
        {"int x = -`\"a\";", "Несоответствие типов"},
        {"int a[2], x = `a;", "Несоответствие типов"},
        {"void g(any a); void f(var_list v) { g(`v[0]); }", "Несоответствие типов"},
        {"void f() { if (`f()) ; }", "Несоответствие типов"},
        {"void f() { `break; }", "Неправильное использование 'break'"},
        {"const `void x = 1;", "Неправильное использование 'void'"},
        {"type T = int; void f() { int `T; }", "Неправильное использование 'типа'"},
        {"type `1", "Неправильное использование 'команды 'type''"},
        {"void f(var_list `&v);", "Неправильное использование '&'"},
        {"int `$;", "Ошибочный символ"},
        {"void f() { x `+ 1; }", "Ошибочный символ"},
        {"`word x;", "Неизвестный тип 'word'"},
        {"int x = -`-1;", "Ошибка в выражении"},
        {"int x = `1x;", "Неправильная константа"},
        {"int x = `'ab';", "Неправильная константа"},
        {"void f(int a) { int `a; }", "Повторное определение 'a'"},
        {"void f() { a: `a: }", "Повторное определение 'a'"},
        {"void g(); void f() { `g: }", "Повторное определение 'g'"},
        {"void f(const int a) { `a = 1; }", "Неверное присваивание"},
        {"void f() { return `1; }", "Функция не может возвращать значение"},
        {"int f() { return`; }", "Функция должна возвратить значение"},
        {"int x; void f() { goto `x; }", "'x' не является именем метки"},
        {"int f() { return `f; }", "'f' не является вычисляемым значением"},
        {"int x; void f() { `x(); }", "'x' не является именем функции"},
        {"void f(int); void `f(long) {}", "Ошибочное переопределение функции 'f'"},
        {"void f(int a) { `f(); }", "Неверное кол-во аргументов при вызове функции"},
        {"void f(int a) { `f(1, 2); }", "Неверное кол-во аргументов при вызове функции"},
        {"void f(var_list v[2]) { `f(1); }", "Неверное кол-во аргументов при вызове функции"},
        {"void f() {} void `f() {}", "Повторное описание функции 'f'"},
        {"int x = `0x8000;", "Слишком большая константа"},
        {"void f() { `a b; }", "Неизвестный оператор"},
        {"void f() `own;", "Собственная функция должна иметь параметр"},
        {"void f(long n) { n.`g(); }", "Неизвестная собственная функция 'g' для типа 'long'"},
        {"void f(int &a) { f(`1); }", "Невозможно получить ссылку"},
        {"void f(int a) { a = `&a; }", "Невозможно получить ссылку"},
        {"int &r = `1;", "Невозможно получить ссылку"},
        {"long n; int &r = `n;", "Несоответствие ссылочных типов"},
        {"const int c`;", "Отсутствует инициализация константы"},
        {"const int c = `c;", "Отсутствует инициализация константы"},
        {"`#pragma", "Неизвестная директива"},
        {"`#include \"absent.inc\"", "Невозможно открыть файл 'absent.inc'"},
        {"int x = " + repeated("(", 256) + "`" + repeated("(", 100000), "Не хватает памяти"},
    };
    // Taken by value, since the mark is erased from the source below while the table is constant.
    for (auto [source, message] : cases) {
        // Cut to 80 characters because one of the sources has more than 100000.
        SCOPED_TRACE(source.substr(0, 80));
        const std::size_t mark = source.find('`');
        const int line = 1 + static_cast<int>(std::count(source.begin(), source.begin() + mark, '\n'));
        // Columns count from 1 as well. There the break is at index 7 and the mark at 10, so the
        // column is 3. On the first line rfind returns npos, the largest value, and the unsigned
        // subtraction wraps round to mark + 1: in the first case the mark at index 6 gives column
        // 7.
        const int column = static_cast<int>(mark - source.rfind('\n', mark));
        // The mark goes only after line and column have been worked out from it. Erasing it moves
        // the reported text to the very place where the mark stood.
        EXPECT_FALSE(build(source.erase(mark, 1)));
        // The error arrives in three pieces: the file, the position and the text. An exact match
        // also shows that nothing is reported after the first error.
        EXPECT_THAT(messages_, ElementsAre("\nФайл " + folder_.path("main.qol") + ":",
                                           formatText("\nОшибка в строке %d, позиция %d: ", line, column), message));
        EXPECT_THAT(_programErrorInfo(), testing::Pointee(testing::FieldsAre(EndsWith("main.qol"), line, column)));
    }
    // A successful build has to forget the position that the last failing case left behind.
    EXPECT_EQ(run(build("int main() { return 1; }")), "1");
    EXPECT_EQ(_programErrorInfo(), nullptr);
}

// These errors come to light at the end of the source, in another file or in a limit on size, so
// there are two pieces instead of three and no position. A missing function is reported once
// although it is called twice, and one that is declared but not called is not reported.
TEST_F(Compiler, ReportsErrorsThatHaveNoPosition)
{
    const struct {
        std::string source, message;
    } cases[] = {
        {"int x =", "Неожиданный конец файла"},
        {"void f() { goto nowhere; }", "Не найдена метка 'nowhere'"},
        {"void g(); void unused(); void f() { g(); g(); }", "Не найдена функция 'g'"},
        {"#use_src \"absent.qol\"", "Невозможно открыть файл 'absent.qol'"},
        {"#use_dll \"absent.zbl\"", "Ошибка при загрузке absent.zbl"},
        {"char tooMany[11000];", "Не хватает памяти"},
        {"void f() { string s;" + repeated("s = \"" + repeated("x", 60000) + "\";", 16) + "}", "Не хватает памяти"},
    };
    for (const auto& [source, message] : cases) {
        EXPECT_FALSE(build(source));
        EXPECT_THAT(messages_, ElementsAre("\nОшибка: ", message)) << source.substr(0, 80);
        // The pointer must be null here, not lead to an empty position.
        EXPECT_EQ(_programErrorInfo(), nullptr);
    }
}

// Jump targets are byte addresses, so these texts fix the size of the instructions as well as
// their order. In the for loop the condition starts at 01, the step at 10 and the body at 1f: the
// condition jumps over the step to the body, the body ends with a jump back to the step, and the
// step returns to the condition. Break leaves for 29, the first address after the loop. A jump
// that can't be reached is still emitted, such as the second GOTO after a return or continue.
TEST_F(Compiler, EmitsTheCodeThatStoredProgramsHave)
{
    const struct {
        std::string source, code;
    } cases[] = {
        {"void f(int a) { if (a) return; else a = -a; }",
         "PUSH_ADDR ARGS:0000; FGOTO @15; GOTO @20; GOTO @20; PUSH_ADDR ARGS:0000; MINUS; POP_ADDR ARGS:0000"},
        {"void f(int a) { while (a) continue; }", "PUSH_ADDR ARGS:0000; FGOTO @15; GOTO @01; GOTO @01"},
        {"void f(int a) { do continue; while (a); }", "GOTO @06; PUSH_ADDR ARGS:0000; FGOTO @15; GOTO @01"},
        {"void f(int a) { for (; a; a = a) break; }", "PUSH_ADDR ARGS:0000; FGOTO @29; GOTO @1f; PUSH_ADDR ARGS:0000; "
                                                      "POP_ADDR ARGS:0000; GOTO @01; GOTO @29; GOTO @10"},
        {"int f(int a) { return a || 'A'; }",
         R"(PUSH_ADDR ARGS:0000; CGOTO 1 @11; PUSH_VALUE char "65"; POP_ADDR ARGS:-0001; GOTO @1b)"},
        {"long f(const long a) { f(\"\\\"\"); }", R"(PUSH_VALUE long ""; START_ARGS; PUSH_VALUE const string "\""; )"
                                                  "SET_TYPE 79; CALL_FUNC @00; POP_NUM 1; END_ARGS; POP_NUM 1"},
        {"int g[2]; int f(int &a) own { a = g[a].f(); }",
         R"(PUSH_ADDR ARGS:0000; PUSH_PTR_OFF GLOBAL:0000; START_ARGS; PUSH_VALUE int ""; SWAP; CALL_FUNC @00; )"
         "POP_NUM 1; END_ARGS; POP_ADDR ARGS:0000"},
        {"void f(long a) own { a.f(); }",
         R"(PUSH_ADDR ARGS:0000; START_ARGS; PUSH_VALUE int ""; SWAP; CALL_FUNC @00; POP_NUM 1; END_ARGS; POP_NUM 1)"},
        {"void f(int a) { a = a; { date &d; } }", R"(PUSH_ADDR ARGS:0000; POP_ADDR ARGS:0000; PUSH_VALUE ptr "")"},
        {"int &f(int &r) { int &a[1]; a[0] = &r; return a[0]; }",
         R"(PUSH_VALUE ptr ""; PUSH_VALUE int "0"; PUSH_PTR ARGS:0000; SWAP; POP_PTR_OFF LOCAL:0000; )"
         R"(PUSH_VALUE int "0"; PUSH_PTR_OFF LOCAL:0000; POP_PTR ARGS:-0001; GOTO @26)"},
        {"void f(int a, var_list v) { a = rangeof(v) && !v[0]; }",
         R"(PUSH_COUNT; PUSH_VALUE int "1"; SUB; CGOTO 0 @17; PUSH_VALUE int "0"; PUSH_ADDR_OFF ARGS:0001; NOT; )"
         "POP_ADDR ARGS:0000"},
        {"#use_dll \"qoltestlib.zbl\"\nvoid f() { explode(); }", R"(START_ARGS; CALL_SYS "explode"; END_ARGS)"},
    };
    for (const auto& [source, code] : cases)
        EXPECT_EQ(codeOf(source), code) << source;
}

TEST_F(Compiler, FindsFilesThroughThePathFileAndCompilesEachUnitOnce)
{
    const std::string root = folder_.path();
    // The path file mixes its permitted forms: with and without an equals sign, with several
    // folders after one key, with and without a closing backslash. The key inc comes twice, and
    // the later line has to replace the earlier one.
    const std::string paths =
        folder_.write("paths", formatText("inc=%swrong\r\ninc = %snone;%sinc\r\nsrc %ssrc\\\r\ndll = %s\r\n", root,
                                          root, root, root, root));
    // This text would not compile, so the build succeeds only if the folder from the replaced line
    // is not searched. The folder none has no such file, and the search must go on to the next
    // one.
    folder_.write("wrong/shared.inc", "broken");
    folder_.write("inc/shared.inc", "#description shared\nint other();");
    // The unit names itself in other letter case and names the main source by its full path.
    // Neither may be compiled a second time, or the functions would be defined twice.
    folder_.write("src/other.qol", formatText("#use_src <OTHER.QOL>\n#use_src \"%smain.qol\"\n"
                                              "int other() { return 2; }",
                                              root));
    std::vector<std::string> opened;
    // The hook refers to a local vector and would outlast it, so it is taken away right after the
    // build.
    _setOpenMsgFunc([&](std::string_view file) { opened.emplace_back(file); });
    const auto program = build("#include <shared.inc>\n#use_src <other.qol>\nint main() { return other(); }", paths);
    _setOpenMsgFunc(nullptr);

    // Two entries only: the included file is not announced as a unit.
    EXPECT_THAT(opened, ElementsAre(EndsWith("main.qol"), EndsWith("src\\other.qol")));
    EXPECT_EQ(run(load(fileOf(program))), "2");
    // An #include of the main source has to fail, although #use_src accepted the same name above.
    EXPECT_THAT(run(build("#include \"" + root + "main.qol\"")), testing::StartsWith("Невозможно открыть файл"));
}

// The map file is rewritten between the builds, so the order of the steps matters. It names a
// source file with a colon after it, and the events below belong to that file.
TEST_F(Compiler, IncludesTheFileOfAnEvent)
{
    const std::string paths = folder_.write("paths", "src " + folder_.path());
    const std::string source = "#use_event onSend\nint main() { return sent; }";
    folder_.write("mail.qol", "int sent = 3;");

    EXPECT_EQ(run(build(source, paths)), "Невозможно открыть файл 'EVENT.MAP'");
    // An event with no file above it makes the map invalid.
    folder_.write("event.map", "onSend\n");
    EXPECT_EQ(run(build(source, paths)), "Ошибка в структуре файла 'EVENT.MAP'");
    // Blank lines, indents, the line with a semicolon and the words after a name are passed over.
    // The file is found although its name is written in capitals.
    folder_.write("event.map", "; events\r\n MAIL.QOL: letters\r\n\r\n  onSend when it leaves\r\n");
    EXPECT_EQ(run(build(source, paths)), "3");
    // Event names, unlike file names, depend on letter case.
    EXPECT_EQ(run(build("#use_event onsend", paths)), "Неизвестное событие 'onsend'");
}

}  // namespace
}  // namespace core
