/*
 * Runs whole programs and checks what the host sees: results, error texts, arguments written back
 * and the state left for the next run. Many programs use the test library, through which a script
 * reaches host_ and its onCall hook; tests replace that hook to write a log, start a nested run or
 * close the program. Several programs also go through a file, since a loaded program has to bind
 * its library functions by name before it can start.
 */
#include "kernel/script/tests/script_fixture.h"

#include "kernel/script/runtime/program.h"
#include "kernel/script/tests/library/host.h"

namespace core {
namespace {

const std::string kUseLibrary = "#use_dll \"QOLTESTLIB.ZBL\"\n";

class Engine : public ScriptFixture {
protected:
    /// A program that has come through a file, with a global `host` that leads to host_.
    ProgramHandle loadWithHost(const std::string& source)
    {
        const std::string globals = "pointer host; void meet(pointer p) { host = p; }";
        auto program = load(fileOf(build(kUseLibrary + globals + source)));
        // The script keeps the pointer in a global, so later functions can reach the host without
        // an argument. host_ belongs to the fixture and outlives the programs held in a test's
        // local variables.
        VarList arguments;
        arguments.add(&host_);
        EXPECT_EQ(run(program, "meet", &arguments), "");
        return program;
    }

    Host host_;
};

TEST_F(Engine, ChoosesTheFunctionAndChecksTheCall)
{
    EXPECT_EQ(run(build("int only() { return 1; }"), ""), "1");
    EXPECT_EQ(run(build("int other() { return 1; } int main() { return 2; }"), ""), "2");
    EXPECT_EQ(run(build("int x;")), "Нет списка функций");

    const auto program = load(fileOf(build(kUseLibrary + "void declared(); void list(int a, var_list rest[1]) {}")));
    // None of these names has a body in the script: the first is absent, the second is only
    // declared, and the other two are a function and a type of the library.
    for (const std::string_view name : {"main", "declared", "explode", "account"})
        EXPECT_EQ(run(program, name), "Нет стартовой функции") << name;
    VarList arguments;
    arguments.add(1);
    // The declared parameter and the minimum of one in var_list make two, so both no argument and
    // one argument are too few.
    EXPECT_EQ(run(program, "list"), "Не хватает параметров для вызова");
    EXPECT_EQ(run(program, "list", &arguments), "Не хватает параметров для вызова");
    // With 25000 arguments the count is sufficient, and it is the call itself that fails.
    while (arguments.getCount() < 25000)
        arguments.add(1);
    EXPECT_EQ(run(program, "list", &arguments), "Сбой при вызове функции");

    EXPECT_FALSE(_runProgram(nullptr, "main"));
    EXPECT_EQ(_getRunError(nullptr), "");
}

// The text "41.9" becomes 41 in copy, so shared is 42 and comes back into the second argument.
// Setting copy to 0 leaves the first argument as it was. The date and the number keep their own
// types in open and rest, and become text only when assigned to strings.
TEST_F(Engine, ConvertsArgumentsAndWritesBackOnlyReferences)
{
    const auto program =
        build("string kept; string &main(int copy, long &shared, any open, var_list rest) {"
              "string a = open, b = rest[0]; shared = copy + 1; copy = 0; kept = a + b; return kept; }");
    VarList arguments;
    arguments.add("41.9");
    arguments.add("");
    arguments.add(OdbDate(5, 2, 2003));
    arguments.addLong(70000);
    EXPECT_EQ(run(program, "main", &arguments), "05.02.200370000");
    EXPECT_EQ(arguments[0]->asString(), "41.9");
    EXPECT_EQ(arguments[1]->asString(), "42");
}

// The log reads in order: "." from the run of meet, "m." from the first main, "." from the refused
// run, "F" from closing. So qol_stop runs even when qol_start refuses, and the functions marked
// final run once, at the end. The program built before the file was written adds nothing, because
// its host was still null when it closed.
TEST_F(Engine, RunsItsHooks)
{
    std::string log;
    host_.onCall = [&](const std::string& text) { return (log += text).size(); };
    auto program = loadWithHost("int starts, calls; void a() initial { starts = starts + 1; }"
                                "void b() final { callHost(host, \"F\"); }"
                                "int qol_start() { calls = calls + 1; return calls != 3; }"
                                "int qol_stop() { return callHost(host, \".\"); }"
                                "int main() { callHost(host, \"m\"); return starts; }");
    const int depth = program->stack().getCount();
    EXPECT_EQ(run(program), "1");
    // Meet counted as the first start, so this is the third, which qol_start refuses.
    EXPECT_EQ(run(program), "Ошибка при выполнении qol_start");
    EXPECT_EQ(_programStatus(program.get()), ProgramStatus::StartRefused);
    // A refused run must leave nothing on the stack.
    EXPECT_EQ(program->stack().getCount(), depth);
    // Closed by hand so that the final function has run before the log is compared.
    program.reset();
    EXPECT_EQ(log, ".m..F");
}

TEST_F(Engine, RecoversFromRunTimeErrors)
{
    const auto program = build(kUseLibrary + "string kept = \"intact\"; string main() { return kept; }"
                                             "int divide(int n) { string s = \"local\"; return 1 / n; }"
                                             "int zero() { return 2 + divide(0); } void calls() { calls(); }"
                                             "void data() { float f[1000]; data(); } void library() { explode(); }");
    // The two overflows differ: calls fills the stack with calls alone, data with large local
    // arrays too. The function zero fails one call deep, with a local string and a half-finished
    // sum to clear away.
    const std::pair<std::string_view, std::string_view> failures[] = {{"zero", "Системный сбой"},
                                                                      {"calls", "Переполнение стека"},
                                                                      {"data", "Переполнение стека"},
                                                                      {"library", "Системный сбой"}};
    for (const auto& [function, error] : failures) {
        EXPECT_EQ(run(program, function), error);
        EXPECT_NE(_programStatus(program.get()), ProgramStatus::Ok);
        // The one value left is the global kept; arguments, locals and intermediate results of the
        // failed run are gone.
        EXPECT_EQ(program->stack().getCount(), 1);
        EXPECT_EQ(run(program), "intact");
    }
    // A fault in a global's initialiser must come out as the error, not as a value of after.
    EXPECT_EQ(run(build("int bad = 1 / 0, after; int main() { return after; }")), "Системный сбой");
}

// Nested runs share the program and its stack with the outer run. Here inner gives 20 + 1, times
// 100; broken and endless both fail, leave 0 in the result and give 1 each, which makes 2102. The
// local one must survive each nested run, failed or not.
TEST_F(Engine, LetsLibrariesCallBack)
{
    ProgramHandle program =
        loadWithHost("long inner() { return 20; } long broken() { return 1 / 0; } long endless() { return "
                     "callHost(host, \"endless\"); }"
                     "long ask(string name) { long one = 1; return callHost(host, name) + one; }"
                     "long main() { return ask(\"inner\") * 100 + ask(\"broken\") + ask(\"endless\"); }");
    host_.onCall = [&](const std::string& function) {
        DField result(FT_LONG);
        _runProgram(program.get(), function, &result);
        return result.asLong();
    };
    EXPECT_EQ(run(program), "2102");

    // The program outlives a run that closes it.
    host_.onCall = [&](const std::string&) {
        // Closing takes effect only when the outer run ends. The hook is called twice more after
        // that, and by then the handle is empty, so reset does nothing.
        program.reset();
        return 0;
    };
    DField result(FT_LONG);
    // The raw pointer is taken before the handle is emptied, and the run frees the program itself.
    // With 0 from each call of the hook the sum is 100 + 1 + 1.
    EXPECT_TRUE(_runProgram(program.get(), "main", &result));
    EXPECT_EQ(result.asLong(), 102);
}

TEST_F(Engine, PassesValuesToAndFromLibraries)
{
    const std::pair<std::string, std::string_view> cases[] = {
        {"return \"\" + typeof(account) + ' ' + typeof(note);", "277 533"},
        {"string s = \"a\"; append(s, \"б\"); append(s, s); return s;", "aбaб"},
        {"int n; string s; fill(n); fill(s); fill(1); return s + n;", "42nd42"},
        {"return join('>', 1, \"+\", 2.5) + global;", ">1+2.5!"},
        {"int n = 1; string s = \"2\"; swap(n, s); return s + n;", "12"},
        {"account a = openAccount(); a.credit(5); money m = a.credit(2); a.close(); return m;", "7"},
        {"account a = openAccount(); int wrongKind = isNote(a); a.close(); a.close(); account forged = 12345;"
         "return \"\" + wrongKind + a.credit(5) + forged.credit(5);",
         "000"},
    };
    for (const auto& [body, result] : cases) {
        // The library is named twice on purpose, which must not declare its functions twice. The
        // global calls join during initialisation, so the library has to be bound before the
        // program starts.
        const auto built = build(kUseLibrary + kUseLibrary + "string global = join('!'); string main() {" + body + "}");
        EXPECT_EQ(run(built), result) << body;
        // The same result is expected after a trip through a file, where functions are found again
        // by name.
        EXPECT_EQ(run(load(fileOf(built))), result) << body;
    }
}

TEST(ScriptLibrary, DeclaresWhatTheSignaturesSayAndBindsOnlyLibraryEntries)
{
    VarTable declared;
    ASSERT_TRUE(bindLibrary("qoltestlib.zbl", declared));
    EXPECT_THAT(declared.find("append")->parameters, testing::ElementsAre(148, 212));
    EXPECT_THAT(declared.find("fill")->parameters, testing::ElementsAre(217));
    EXPECT_THAT(declared.find("credit@account")->parameters, testing::ElementsAre(277, 17));
    EXPECT_EQ(declared.find("credit@account")->flags, 0x488);
    EXPECT_EQ(declared.find("join")->flags, 0x288);

    // In this mode the table takes entry points only for names it already holds as library
    // functions. The script's own fill keeps its place although the library has a function of that
    // name, and append, which nobody asked for, is not added.
    VarTable loaded(VarTable::Mode::Bind);
    const v_def& wanted = loaded.add(v_def::makeFunc("join", qol::kString, nullptr));
    const v_def& scriptsOwn = loaded.add({.name = "fill", .flags = v_def::kFunction});
    ASSERT_TRUE(bindLibrary("qoltestlib.zbl", loaded));
    EXPECT_TRUE(wanted.entryPoint);
    EXPECT_FALSE(scriptsOwn.entryPoint);
    EXPECT_FALSE(loaded.find("append"));
}

}  // namespace
}  // namespace core
