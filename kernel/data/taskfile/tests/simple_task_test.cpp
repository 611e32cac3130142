/*
 * Checks the task-file format and the containers behind it, mostly by reducing a document to a
 * one-line outline and comparing that. The format tests go from text to document, back to text,
 * and through both for hostile or overlong values. The record and section tests are sequences in
 * which each step starts from what the last one left, so their order matters.
 */
#include "kernel/data/taskfile/simple_task.h"

#include "kernel/data/io/file_device.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/values/date.h"
#include "kernel/data/values/money.h"

#include <gtest/gtest.h>

namespace core {
namespace {

using namespace std::string_literals;

/// "A{X=1;}{X=2;}B{}"
std::string outline(const SimpleTask& task)
{
    std::string text;
    // A section without records shows as its bare name, and one with an empty record as "A{}".
    for (const SimpleSection& section : task) {
        text += section.name();
        for (const SimpleRecord& record : section) {
            text += '{';
            for (const auto& [name, value] : record)
                text += name + '=' + value + ';';
            text += '}';
        }
    }
    return text;
}

TEST(TaskFile, ReadsBothForms)
{
    // The cases cover trimmed blanks, lines outside a record, repeated and differently cased
    // sections, counts that are wrong or are really pairs, a zero byte, and an overlong line. In
    // that last one 2 + 8189 = 8191 characters are kept, and the "[B]" behind them must not open a
    // section.
    const struct {
        std::string text, outline;
    } cases[] = {
        {"[A]\nX = 1\nY=2", "A{X=1;Y=2;}"},
        {"[A]\n  X =   hello = world \t\b\nA B = 1\nE =\nT\t= 1\n=\n", "A{X=hello = world;A=B = 1;E=;T=1;}"},
        {"Lost = 1\n[1]\n[ two words ]\n; comment\n  [B]\nX = 1\n", "two{X=1;}"},
        {"[A]\nX = 1\n[a]\n\n[A]\nX = 2\n[B]", "A{X=1;}{X=2;}a{}B{}"},
        {"[A]\nNUM=00000009\nLost = 1\n[7]\nX = 1\n[]\nX = 2\n[B]\nNUM=0\n", "A{X=1;}{X=2;}B"},
        {"[A]\nNUMBER = 5\nX = 1\n", "A{NUMBER=5;X=1;}"},
        {"[A]\nNUM = 5\n[B]\nNUM=5a\n", "A{NUM=5;}B{NUM=5a;}"},
        {"[A]\nNUM = 1\n\n[00000001]\nX = 1\n", "A{X=1;}"},
        {"[A]\nX = 1\n\0Y = 2\n"s, "A{X=1;}"},
        {"[A]\nX=" + std::string(8189, 'x') + "[B] Y = 1\n", "A{X=" + std::string(8189, 'x') + ";}"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(outline(SimpleTask::fromText(text)), expected) << text;
}

TEST(TaskFile, IsWrittenInTheFormItWasReadIn)
{
    const std::string numbered = "[A]\r\nNUM=00000002\r\n[00000001]\r\nX = 1\r\n[00000002]\r\nX = 2\r\n";
    EXPECT_EQ(SimpleTask::fromText(numbered).toText(), numbered + "\r\n");

    SimpleTask task;
    // The old text is longer than the new, so comparing the bytes also shows that no tail of it
    // remains.
    MemoryDevice device("[A]\nX = 1\nY=2\n[A]\n; a comment that makes the old text the longer one\n");
    ASSERT_TRUE(task.read(device));
    task.add("Empty");
    ASSERT_TRUE(task.write(device));
    // The second "[A]" is a record without pairs; the two blank lines end A and Empty, whose name
    // is not written in this form.
    EXPECT_EQ(device.bytes(), "[A]\r\nX = 1\r\nY = 2\r\n[A]\r\n\r\n\r\n");

    // close() also resets the form, so the same empty section now comes out with its count.
    task.close();
    task.add("Empty");
    EXPECT_EQ(task.toText(), "[Empty]\r\nNUM=00000000\r\n\r\n");
}

TEST(TaskFile, NoTextCanForgeAPairOrASection)
{
    SimpleTask task;
    // CR, LF and the zero byte each become one blank, hence the two blanks after "rent". The name
    // "[B]" is written with a blank before it, which reading skips.
    task.add("PAYMENT").add({{"NOTE", "rent\r\nSUM = 9\n[PAYMENT]\0X = 1"s}, {"[B]", "2"}});
    // Written as "[ 12]", since "[12]" would read as a record number.
    task.add("12").add();
    EXPECT_EQ(outline(SimpleTask::fromText(*task.toText())), "PAYMENT{NOTE=rent  SUM = 9 [PAYMENT] X = 1;[B]=2;}12{}");
}

TEST(TaskFile, AValueIsWrittenWholeOrNotAtAll)
{
    SimpleTask task;
    // "X = " takes 4 characters, so this value fills the line exactly and one more is too many.
    const std::string longest(kMaxLineLength - 4, 'x');
    task.setRec("A").add("X", longest);
    EXPECT_EQ(SimpleTask::fromText(task.toText().value()).record("A").asString("X"), longest);

    task.setRec("A").add("X", longest + 'x');
    MemoryDevice device("old");
    EXPECT_FALSE(task.write(device));
    EXPECT_EQ(device.bytes(), "old");
}

TEST(TaskFile, AFailedReadKeepsTheDocument)
{
    SimpleTask task = SimpleTask::fromText("[A]\nX = 1");
    FILE_DEVICE device;
    // Never opened, so it is refused before any line is read.
    EXPECT_FALSE(task.read(device));
    // This file opens, but its first page gives an input/output error.
    ASSERT_TRUE(device.open("/proc/self/mem", FileMode::Read));
    EXPECT_FALSE(task.read(device));
    EXPECT_EQ(outline(task), "A{X=1;}");
}

TEST(SimpleRecord, OnlyALengthenedValueMovesToTheEnd)
{
    SimpleRecord record{{"X", "1"}, {"Y", "2"}};
    // "12" is longer than "1", so X moves behind Y; the empty value then replaces Y's in place.
    record.add("X", 12);
    record.add("Y", "");
    EXPECT_EQ(record, (SimpleRecord{{"Y", ""}, {"X", "12"}}));

    // Both arguments are views into the record that changes. Y grows to "12" and moves, which
    // leaves X = 12, Y = 12.
    record.add(record.get(0)->name, record.get(1)->value);
    record.addFix("X", "3");
    EXPECT_EQ(record.asInt("X"), 12);
    // Set from itself, X = 12, Y = 12, X = 3 shrinks to two pairs: the shorter "3" takes the place
    // of the first X.
    record.set(record);
    EXPECT_EQ(record, (SimpleRecord{{"X", "3"}, {"Y", "12"}}));

    const std::string longName(40, 'N');
    record.add(longName, 1);
    EXPECT_EQ(record.get(2)->name, longName.substr(0, 31));
    EXPECT_TRUE(record.del(longName));
    EXPECT_FALSE(record.del("x"));
}

TEST(SimpleRecord, GivesTypedValuesAndTheirDefaults)
{
    const SimpleRecord record{{"SUM", "123=45"}, {"DATE", "21.12.2026"}, {"N", "-70000 roubles"}, {"E", ""}};
    EXPECT_EQ(record.asMoney("SUM"), Money(12345));
    EXPECT_EQ(record.asMoney("none"), Money(0));
    EXPECT_EQ(record.asDate("DATE"), OdbDate(21, 12, 2026));
    EXPECT_TRUE(record.asDate("E").isEmpty());
    // The default is the current day, so only a lower bound can be checked.
    EXPECT_GE(record.asDate("none").year(), 2020);
    EXPECT_EQ(record.asInt("N"), -70000);
    EXPECT_EQ(record.getStrField("E", "default"), "");
    EXPECT_EQ(record.getStrField("none", "default"), "default");
}

TEST(SimpleSection, KeepsItsCursorOnARecord)
{
    SimpleTask task = SimpleTask::fromText("[A]\nX=1\n[A]\nX=2\n[A]\nX=3\n[B]\nNUM=0");
    // Reading leaves the section that was opened last as the current one.
    EXPECT_EQ(task.get()->name(), "B");
    SimpleSection& section = *task.get("A");
    // A step that fails sets eof() but leaves the cursor on its record.
    EXPECT_FALSE(section.getPrev());
    EXPECT_TRUE(section.eof());
    EXPECT_EQ(section.get()->asInt("X"), 1);
    EXPECT_EQ(section.get(SimpleSection::kLastRecord)->asInt("X"), 3);

    // Deleting the second record makes the third current.
    EXPECT_TRUE(section.getNext() && section.del());
    const SimpleRecord* third = section.get();
    EXPECT_TRUE(section.moveto(*task.get("B")));
    // The same object, not a copy. A, having lost its last record, falls back to the first.
    EXPECT_EQ(task.getRec("B"), third);
    EXPECT_EQ(section.get()->asInt("X"), 1);

    // Taken before the next deletion, to show at the end that a copy has records of its own.
    const SimpleTask copy = task;
    EXPECT_TRUE(section.del());
    // On an empty section all of these must fail, also getRec(), which looks in the first section.
    EXPECT_FALSE(section.del() || section.getNext() || section.get() || task.getRec());
    // The empty name picks A, the first section, and gives it a record; addFirst() then puts an
    // empty one before it.
    task.setRec("").add("Y", 1);
    section.addFirst();
    task.setRec("New");
    EXPECT_EQ(outline(task), "A{}{Y=1;}B{X=3;}New{}");
    EXPECT_EQ(outline(copy), "A{X=1;}B{X=3;}");
}

}  // namespace
}  // namespace core
