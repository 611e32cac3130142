/*
 * Builds log filters from atoms and connectors and checks them against records and files. A filter
 * is a flat list in which each entry carries a bracket level, and an End entry closes it. One
 * helper turns a short string into such a list to test the logic alone, and the other makes a
 * filter of one atom to test comparisons.
 */
#include "kernel/data/io/memory_device.h"
#include "kernel/data/tables/filters/log_filter.h"
#include "kernel/data/taskfile/simple_record.h"
#include "platform/os/encoding.h"

#include <gtest/gtest.h>

namespace core {
namespace {

/// Evaluates lines written as T, F, & and |, each on the level of the brackets around it.
bool evaluate(std::string_view lines)
{
    LogFilter filter;
    int level = 0;
    for (const char line : lines) {
        // Brackets add no entry and only change the level given to the entries after them.
        if (line == '(' || line == ')')
            level += line == '(' ? 1 : -1;
        else if (line == '&' || line == '|')
            filter.addLog(LogFilter::kAtEnd, line == '&' ? LogCode::And : LogCode::Or).level = level;
        else
            filter.addAtom(LogFilter::kAtEnd, {}, line == 'T' ? LogCode::Equal : LogCode::NotEqual, {}).level = level;
    }
    filter.addLog(LogFilter::kAtEnd, LogCode::End);
    return filter.check(SimpleRecord());
}

LogFilter single(LogCode code, char kind, std::string_view field, std::string_view value)
{
    LogFilter filter;
    filter.addLog(0, LogCode::End);
    // Inserting at 0 puts the atom in front of the End entry added before it.
    LogAtom& atom = filter.addAtom(0, "line", code, value);
    atom.kind = kind;
    atom.field = field;
    return filter;
}

TEST(LogFilter, ConnectorsTakeTheRestOfTheirBracket)
{
    // A connector applies to everything on its right within the bracket, with no precedence: T|F&F
    // is T|(F&F), which holds. An empty filter holds, and so does a connector with nothing behind
    // it.
    for (const char* lines : {"", "T", "F|T", "T&T", "T|F&F", "T&(F|T)&T", "(F&T)|T", "F|(T&(F|T))", "T&"})
        EXPECT_TRUE(evaluate(lines)) << lines;
    // F&T|T is F&(T|T) and fails, although the usual precedence of & over | would make it true.
    for (const char* lines : {"F", "F|F", "T&F", "F&T|T", "T&(T|F)&F", "(T|F)&F", "T&(F|F)"})
        EXPECT_FALSE(evaluate(lines)) << lines;
    EXPECT_TRUE(LogFilter().check(SimpleRecord()));
}

TEST(LogFilter, ComparesValuesByKind)
{
    const SimpleRecord document{{"DAY", "02.01.2007"}, {"SUM", "900"}, {"WHO", "ООО \"Вектор-М\""_dos}};
    // The kind decides the comparison: 02.01.2007 is later than 31.12.2006 as a date but smaller
    // as text, and 0900 equals 900 as a number. An unknown kind and the Flag code hold for any
    // value here. Contains ignores case and punctuation, and with no field name it looks through
    // the fields one by one, so words spread over two fields do not match.
    const struct {
        LogCode code;
        char kind;
        std::string_view field, value;
        bool holds;
    } cases[] = {
        {LogCode::Greater, 'd', "DAY", "31.12.2006", true},
        {LogCode::Greater, 's', "DAY", "31.12.2006", false},
        {LogCode::Less, 'm', "SUM", "1000", true},
        {LogCode::Less, 'n', "SUM", "900", false},
        {LogCode::LessOrEqual, 'n', "SUM", "0900", true},
        {LogCode::GreaterOrEqual, 'm', "SUM", "901", false},
        {LogCode::Greater, 's', "WHO", "Z", true},
        {LogCode::NotEqual, 's', "SUM", "900", false},
        {LogCode::Equal, '?', "SUM", "1", true},
        {LogCode::Contains, 's', "WHO", "вектор м"_dos, true},
        {LogCode::Contains, 's', "SUM", "вектор"_dos, false},
        {LogCode::Contains, 's', "", "вектор"_dos, true},
        {LogCode::Contains, 's', "", "9-0"_dos, true},
        {LogCode::Contains, 's', "", "вектор 900"_dos, false},
        {LogCode::Flag, 's', "SUM", "1", true},
    };
    for (const auto& [code, kind, field, value, holds] : cases)
        EXPECT_EQ(single(code, kind, field, value).check(document), holds) << field << kind << static_cast<int>(code);
}

TEST(LogFilter, SearchesAFileForWords)
{
    // The word starts at 8190 and so lies across the 8192-byte boundary, where a search in blocks
    // could miss it.
    const std::string acrossBlocks = std::string("ABC").insert(0, 8190, 'x');
    // Punctuation is skipped in both the text and the word. After a partial match the search must
    // fall back correctly: in 0001 the third zero still leaves two zeros matched. A word of
    // punctuation alone leaves nothing to look for and is found even in an empty file.
    const struct {
        std::string text, word;
        bool found;
    } cases[] = {
        {"xAB.C", "ab-c", true}, {"ABD ABC", "ab-c", true}, {"AB", "ab-c", false},
        {"0001", "001", true},   {"", "-", true},           {acrossBlocks, "abc", true},
    };
    for (const auto& [text, word, found] : cases) {
        MemoryDevice file(text);
        // Leaves the file at its end, so the check has to go back to the start by itself.
        file.seek(0, Whence::End);
        EXPECT_EQ(single(LogCode::Contains, 's', {}, word).check(file), found) << word;
        EXPECT_FALSE(single(LogCode::Equal, 's', "A", word).check(file));
    }
}

TEST(LogFilter, LevelsStayBetweenZeroAndNine)
{
    LogAtom atom;
    atom.moveLeft();
    EXPECT_EQ(atom.level, 0);
    // Twelve steps go past the upper limit, and the level stays at 9.
    for (int step = 0; step < 12; ++step)
        atom.moveRight();
    EXPECT_EQ(atom.level, 9);
}

}  // namespace
}  // namespace core
