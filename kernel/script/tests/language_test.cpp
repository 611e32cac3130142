/*
 * Compiles small script programs, runs them and compares the text that comes back. In most tests a
 * script body passes through expectBodies, which wraps it in a main returning a string and uses
 * the inherited build and run. A failure in the script arrives as text too, so error messages
 * stand in the tables beside ordinary results. Two tests build a source file from the fuzz seeds
 * instead, and one of these also repeats its cases on a saved and reloaded copy.
 */
#include "kernel/script/tests/script_fixture.h"

namespace core {
namespace {

// The result is whatever run gives: the converted return value, the run error, or the last message
// when the program did not build.
struct Case {
    std::string source, result;
};

class Language : public ScriptFixture {
protected:
    /// Each source is the body of a main that gives a string.
    void expectBodies(std::initializer_list<Case> cases, const std::string& prelude = {})
    {
        // Every case becomes a program of its own, so a change to a global of the prelude cannot
        // leak into the next case.
        for (const auto& [body, result] : cases)
            EXPECT_EQ(run(build(prelude + "string main() {" + body + "}")), result) << body;
    }
};

// Each expected share equals the sum times the month over eight, with halves going away from zero:
// 10004 / 8 = 1250.5 gives 1251, and -10004 gives -1251. The total adds the rounded shares, 1251 +
// 3752 + 6253 = 11256. The last case gives an odd number above 2^53, which a double cannot hold,
// so it fails if money ever passes through one.
TEST_F(Language, ComputesFeesExactlyBeforeAndAfterSaving)
{
    const struct {
        std::string_view sum;
        int months;
        std::string_view total, text;
    } cases[] = {
        {"10004", 5, "11256", "1:1251;3:3752;5:6253"},
        {"-10004", 1, "-1251", "1:-1251"},
        {"10004", 0, "0", ""},
        {"80000000000000008", 1, "10000000000000001", "1:10000000000000001"},
    };
    const auto built = _buildProgram(test::sourcePath("fuzz/seeds/qol_compiler_fuzz/fees.qol"));
    // Saving and loading must not change the arithmetic, so the same cases run on the built
    // program and on its reloaded copy.
    const auto loaded = load(fileOf(built));
    for (const auto& [sum, months, total, text] : cases) {
        for (QOL_Program* program : {built.get(), loaded.get()}) {
            // The script writes to its third argument, so each run needs a fresh list. It starts
            // as "x" to show that even zero months replace it with an empty text.
            VarList arguments;
            arguments.add(Money(sum));
            arguments.add(months);
            arguments.add("x");
            DField result(FT_MONEY);
            ASSERT_TRUE(_runProgram(program, "main", &result, &arguments));
            EXPECT_EQ(result.asString(), total);
            EXPECT_EQ(arguments[2]->asString(), text);
        }
    }
}

TEST_F(Language, RunsTheTour)
{
    VarList arguments;
    arguments.add(7);
    const auto program = _buildProgram(test::sourcePath("fuzz/seeds/qol_compiler_fuzz/tour.qol"));
    EXPECT_EQ(run(program, "main", &arguments), "01.03.2004A,11:59:59A,0.06A,269A,");
}

// A literal without L is 16 bits wide, so 70000 is cut to 70000 - 65536 = 4464 before it reaches
// the long. Precedence differs from C++: 2 * 3 & 1 is 2 * (3 & 1) = 2, and 6 | 1 ^ 2 is (6 | 1) ^
// 2 = 5. An unsigned 65535 prints as -1 and compares below 0, yet halves to 32767.
TEST_F(Language, KeepsTheWidthsAndRulesOfItsNumbers)
{
    // The left operand sets the type of a division: 7 / 2.9 becomes 7 / 2 = 3, and 1 / 0.5 divides
    // by zero. Money rounds the other side of a sum first, so 100 - 0.5 is 100 - 1 = 99, but a
    // factor such as 0.18 keeps its fraction. A true && gives its right operand, here 5, while ||
    // gives 1 for a true left side and otherwise its right operand. The right side of 0 && 1 / 0
    // is not evaluated.
    expectBodies({
        {"long x = 70000; return x;", "4464"},
        {"return 32767 + 1;", "-32768"},
        {"return 32767 + 1L;", "32768"},
        {"char c = 127; return c + c;", "-2"},
        {"return 2 * 3 & 1;", "2"},
        {"return 1 < 2 == 1;", "1"},
        {"return 7 / 2.9;", "3"},
        {"return 7.0 / 2;", "3.5"},
        {"return -7 % 4;", "-3"},
        {"return 6 | 1 ^ 2;", "5"},
        {"long low = 2147483647L + 1; return low / -1;", "-2147483648"},
        {"long low = 2147483647L + 1; return low % -1;", "0"},
        {"unsigned u = 65535; return \"\" + u + (u < 0) + u / 2;", "-1132767"},
        {"money m = 1000; return m * 0.18;", "180"},
        {"money m = 100; return m / 0.004;", "25000"},
        {"money m = 100; return m - 0.5;", "99"},
        {"money m = 100; return 0.5 - m;", "-99"},
        {"float f = 0.25; return f + f;", "0.5"},
        {"money m = 2.5; return -m;", "-3"},
        {"float f; return -f;", "0"},
        {"int i = -2.9; return i;", "-2"},
        {"int i = \"12 штук\"; return i;", "12"},
        {"return \"\" + (1 && 5) + (0 || 7) + (5 || 0) + (0 && 1 / 0);", "5710"},
        {"return 1 / 0;", "Системный сбой"},
        {"return 1 % 0;", "Системный сбой"},
        {"return 1 / 0.5;", "Системный сбой"},
    });
}

TEST_F(Language, WorksWithTextsDatesAndTimes)
{
    // Assigning a character to a string gives its number, but adding one appends the character,
    // hence 65A. Dates compare by calendar, where the same texts would order the other way round.
    // A nonempty text counts as true, even "0", which makes the last digit of 11110 a zero. The
    // endless doubling must end in a message, not in a crash of the test.
    expectBodies({
        {"string s = 'A'; return s + 'A';", "65A"},
        {"return \"\" + (\"я\" > \"z\") + ('я' > 'z') + (\"a\" == \"A\");", "110"},
        {"date d = \"31.12.2004\"; return d + 1;", "01.01.2005"},
        {"time t = \"00:00:00\"; return t - 1;", "23:59:59"},
        {"date a = \"02.01.2004\", b = \"01.02.2004\"; return a < b;", "1"},
        {"date d; time t; money m; string s; return \"\" + !d + !t + !m + !s + !\"0\";", "11110"},
        {"string s = \"ab\"; while (1) s = s + s;", "Не хватает памяти"},
    });
}

TEST_F(Language, ConstantsKeepTheTypeOfTheirValue)
{
    // The declared int neither cuts 0.5 to 0 nor turns "3" into a number, so multiplying the text
    // fails at run time.
    expectBodies({{"return half;", "0.5"}, {"return text * 2;", "Ошибка динамического приведения типов"}},
                 "const int half = 0.5, text = \"3\";");
}

TEST_F(Language, FollowsItsStatements)
{
    // A continue in a do loop still tests the condition, so only 2 is left out of "13". The inner
    // break leaves the while alone, and the for goes on to add 0 + 1 + 2 + 3 = 6. An else belongs
    // to the nearest if. Reading a[3], one past the array, gives 9 from b, the variable declared
    // next. A label may end the body, and an empty body returns an empty text.
    expectBodies({
        {"int i; string s; do { i = i + 1; if (i == 2) continue; s = s + i; } while (i < 3); return s;", "13"},
        {"int i, n; for (;; i = i + 1) { while (1) break; if (i == 4) break; n = n + i; } return n;", "6"},
        {"int i = 2; if (i == 1) return \"a\"; else if (i == 2) return \"b\"; else return \"c\";", "b"},
        {"if (1) if (0) return \"a\"; else return \"b\"; return \"c\";", "b"},
        {"int i; top: i = i + 1; if (i < 3) goto top; goto out; i = 0; out: return i; last:", "3"},
        {"int a[3], b = 9; a[2] = 4; return \"\" + a[2] + a[3] + rangeof(a) + typeof(a);", "49145"},
        {"", ""},
    });
}

TEST_F(Language, GivesLocalsTheirSlotsWhereverTheyAreDeclared)
{
    // A declaration that is jumped over or never entered must not shift the slot of s. The 50000
    // rounds show that passing a declaration again takes no further room, whether by a loop or by
    // goto. After its block m can still be read and holds the last value, 49999.
    expectBodies({
        {"if (0) { int skipped; } string s = \"kept\"; return s;", "kept"},
        {"goto over; int skipped; over: string s = \"kept\"; return s;", "kept"},
        {"long i; for (; i < 50000L; i = i + 1) { money m = i; } string s = \"end\"; return s + m;", "end49999"},
        {"long i; again: money m; i = i + 1; if (i < 50000L) goto again; return i;", "50000"},
    });
}

TEST_F(Language, BindsReferences)
{
    // Writing through an unbound reference changes nothing: first stays 1 and s keeps its text.
    // Assigning &row[1] binds an element of rs, and the next plain assignment writes through it.
    // In the pick case r is row[0] itself, so both terms read 3 and give 6.
    expectBodies(
        {
            {"int &r; r = 5; string s = \"s\"; return s + first;", "s1"},
            {"int x = 7; int &r = x; r = r + 1; return \"\" + x + first;", "81"},
            {"int &rs[2]; rs[1] = &row[1]; rs[1] = 6; return row[1];", "6"},
            {"int &r = pick(); r = 3; return row[0] + pick();", "6"},
            {"string s = \"a\"; string &r = s; twice(r); if (text(s)) return s + text(s);", "aaaa"},
        },
        "int first = 1, row[2]; int &pick() { return row[0]; }"
        "void twice(string &s) { s = s + s; } string &text(string &s) { return s; }");
}

TEST_F(Language, SkipsWhatNeedsAMissingElementAndKeepsItsLocals)
{
    // Each of these statements reads or passes an element that does not exist, either the unbound
    // r or row[900].
    for (const std::string use :
         {"y = r;", "y = row[900];", "y = -r * 2 + 1;", "if (r) ;", "y = row[r];", "ignore(r, row[900]);"}) {
        // The statement is dropped without ending the run: y keeps 3, x keeps 7, and s, declared
        // afterwards, still gets its own slot, which gives "s73".
        expectBodies({{"int &r; int x = 7, y = 3;" + use + "string s = \"s\"; return s + x + y;", "s73"}},
                     "int row[2]; int ignore(long copy, int &shared) { shared = copy; }");
    }
}

TEST_F(Language, CallsFunctionsInEveryWay)
{
    // In the fourth case n becomes 2 by bump, row[1].next() returns 1, so n is 2 + 1 - 1 = 2 and
    // the result 2 + 1 + 10 = 13. Overloads of show follow the declared type: a string variable
    // takes the string one, a code its own although it is an int, and the literal "y" and the sum
    // fall to any. Elements of rest count from 0, so at = 1 picks 3.5 out of two.
    expectBodies(
        {
            {"return narrow(70000L);", "4464"},
            {"return later(2);", "3"},
            {"return list(1, \"two\", 3.5);", "2:3.5"},
            {"int n = 1; n.bump(); n = n + row[1].next() - 1; return n.plus(row[1]).plus(10);", "13"},
            {"string s = \"x\"; return s.show() + \"y\".show() + (1 + 1).show();", "<x>[y][2]"},
            {"code c = 4; return c.show();", "#4"},
            {"return fixed(\"literal\");", "literal"},
        },
        "type code = int; int row[2]; int later(int);"
        "string narrow(int n) { return n; }"
        "string list(int at, var_list rest[1]) { string s = rest[at]; return \"\" + rangeof(rest) + ':' + s; }"
        "void bump(int &n) own { n = n + 1; } int next(int &n) own { n.bump(); return n; }"
        "int plus(int n, int m) own { return n + m; }"
        "string show(string s) own { return \"<\" + s + \">\"; } string show(code c) own { return \"#\" + c; }"
        "string show(any a) own { string s = a; return \"[\" + s + \"]\"; }"
        "string fixed(const string &s) { return s; } int later(int n) { return n + 1; }");
}

}  // namespace
}  // namespace core
