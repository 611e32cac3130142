#include "kernel/report/form_maker.h"

#include "kernel/report/dynamic_table.h"
#include "platform/os/encoding.h"
#include "tests/support/folders.h"
#include "tests/support/full_disk.h"

#include <gmock/gmock.h>

namespace core {
namespace {

class Listing final : public FormObject {
public:
    Listing() : FormObject(Kind::Other)
    {
        layout_ = {.headLines = 2, .objectLines = 1, .tailLines = 1};
        setFlags(kPrintsTail);
        ready_ = true;
    }
    bool reportHead(FormMaker& writer) override { return writer.print("H\nh\n"); }
    bool reportTail(FormMaker& writer) override { return writer.print("T\n"); }
    bool reportObject(FormMaker& writer, std::span<const std::string> values) override
    {
        return writer.print(values.front() + '\n');
    }
};

class Writer : public testing::Test {
protected:
    Writer()
    {
        EXPECT_TRUE(writer_.open([this](char character) { text_ += character; }));
    }

    void printRecords(int count)
    {
        writer_.useObject(&listing_);
        for (int number = 1; number <= count; ++number)
            writer_.report(std::to_string(number));
    }

    Listing listing_;
    FormMaker writer_;
    std::string text_;
};

TEST_F(Writer, BreaksPagesBeforeARecordThatWouldFillThem)
{
    writer_.setLines(10);
    printRecords(7);
    writer_.close();
    EXPECT_EQ(text_, "H\nh\n1\n2\n3\n4\n5\n6\nT\n\nH\nh\n7\nT\n");
}

TEST_F(Writer, DoesNotPageWhenThePageIsTooShortForTheObject)
{
    writer_.setLines(3);
    printRecords(3);
    writer_.resume();
    writer_.close();
    EXPECT_EQ(text_, "H\nh\n1\n2\n3\nT\n");
}

TEST_F(Writer, NumbersPagesFromTheSecond)
{
    writer_.setLines(2);
    writer_.setWidth(11);
    writer_.setPaging(kNumberAbove | kNumberCentred);
    writer_.print("a\nb\nc\nd\ne");
    EXPECT_EQ(text_, "a\nb\n   - 2 -\nc\nd\n   - 3 -\ne");
}

TEST_F(Writer, HoldsAVirtualObjectBackUntilFlushed)
{
    listing_.setVirtual(true);
    writer_.setLines(6);
    printRecords(3);
    EXPECT_EQ(text_, "");
    EXPECT_TRUE(writer_.flush());
    EXPECT_EQ(text_, "H\nh\n1\n2\nT\n\nH\nh\n3\n");
    EXPECT_FALSE(writer_.flush());
}

TEST_F(Writer, DrawsATableWithWrappedTitlesAndValues)
{
    DynamicTable table(2);
    table.addField("To whom", 5, DynamicTable::kWrap);
    table.addField("Sum", 3, DynamicTable::kRight, '*');
    EXPECT_FALSE(writer_.useObject(&table));
    ASSERT_TRUE(table.create());
    writer_.useObject(&table);
    writer_.report("Li, Kim", "7");
    writer_.line();
    writer_.report("Ivanova", "12345");
    writer_.resume();
    writer_.close();

    EXPECT_EQ(table.layout().width, 15);
    EXPECT_EQ(platform::toUtf8(text_), "┌───────┬─────┐\n"
                                       "│  To   │ Sum │\n"
                                       "│ whom  │     │\n"
                                       "├───────┼─────┤\n"
                                       "│ Li,   │ **7 │\n"
                                       "│ Kim   │ *** │\n"
                                       "├───────┼─────┤\n"
                                       "│ Ivano │ 345 │\n"
                                       "│ va    │ *** │\n"
                                       "└───────┴─────┘\n");
}

TEST_F(Writer, DrawsAPlainTableWithoutMargins)
{
    DynamicTable table(2);
    table.addField("A", 4, DynamicTable::kCentred | DynamicTable::kNoMargins);
    table.addField("B", 4, DynamicTable::kNoMargins);
    setStyle(1);
    table.create();
    setStyle(0);
    table.useLine(true);
    writer_.useObject(&table);
    writer_.testReport("12345678");
    EXPECT_EQ(text_, "-----------\n| A  | B  |\n|----+----|\n|3456|1234|\n");
}

TEST(DynamicTable, RefusesBadColumns)
{
    using Error = DynamicTable::Error;
    DynamicTable table(1);
    const auto errorOf = [&](bool done) { return done ? Error::None : table.error(); };
    EXPECT_EQ(errorOf(table.create()), Error::WrongState);
    EXPECT_EQ(errorOf(table.addField("", 5, 3)), Error::BadAlignment);
    EXPECT_EQ(errorOf(table.addField("", 256)), Error::BadWidth);
    EXPECT_EQ(errorOf(table.addField("", 255)), Error::None);
    EXPECT_EQ(errorOf(table.addField("", 5)), Error::TooManyColumns);
}

TEST(ReportFile, IsWrittenWithCrLfAndAppendedTo)
{
    const test::TempFolder folder;
    folder.write("report.txt", "an older and longer report");
    FormMaker writer;
    EXPECT_FALSE(writer.open(folder.path("none/report.txt")));
    EXPECT_EQ(writer.error(), FormMaker::Error::CannotOpen);
    for (const bool append : {false, true}) {
        ASSERT_TRUE(writer.open(folder.path("report.txt"), append));
        EXPECT_FALSE(writer.report("no object"));
        writer.print("a\n");
        EXPECT_TRUE(writer.close());
    }
    EXPECT_EQ(folder.read("report.txt"), "a\r\na\r\n");
}

TEST(ReportFile, AFullDiskFailsTheClosing)
{
    const test::TempFolder folder;
    FormMaker writer;
    ASSERT_TRUE(writer.open(folder.path("report.txt")));
    writer.print("lost");
    const bool closed = (test::FullDisk(), writer.close());
    EXPECT_FALSE(closed);
    EXPECT_EQ(writer.error(), FormMaker::Error::CannotWrite);
}

}  // namespace
}  // namespace core
