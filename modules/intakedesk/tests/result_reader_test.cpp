/*
 * Holds the section reader against core::SimpleTask: the same text goes to one as a file and to
 * the other as a whole, and section names and records must agree. The expected values thus come
 * from the other reader and are not written out by hand.
 */
#include "modules/intakedesk/result_reader.h"

#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"
#include "tests/support/folders.h"

#include <gmock/gmock.h>

namespace intakedesk {
namespace {

/// Each section's records as "key=value;..." lines.
std::vector<std::string> texts(const std::vector<core::SimpleRecord>& records)
{
    // Plain strings make a failed comparison readable: a record with N = 1 becomes "N=1;".
    std::vector<std::string> lines;
    for (const core::SimpleRecord& record : records) {
        std::string line;
        for (const auto& [key, value] : record)
            line += key + "=" + value + ";";
        lines.push_back(line);
    }
    return lines;
}

TEST(ResultReader, ReadsEachSectionAsTheTaskFileReaderDoes)
{
    const test::TempFolder folder;
    // The texts cover repeated sections, records numbered in subsections, a NUMBER key beside NUM,
    // empty sections, and a line before any section.
    const std::string cases[] = {
        "[PAYMENT]\r\nN = 1\r\n[PAYMENT]\r\nN = 2\r\n[EXTRA]\r\nN = a\r\n",
        "[PAYMENT]\r\nNUM=00000002\r\n[00000001]\r\nN = 1\r\n[00000002]\r\nN = 2\r\n\r\n[PAYMENT]\r\nNUM=00000001\r\n"
        "[00000001]\r\nN = 3\r\n\r\n[EMPTY]\r\nNUM=00000000\r\n\r\n",
        "[PAYMENT]\r\nNUMBER = 5\r\nN = 1\r\n[EXTRA]\r\nNUM = 7\r\n\r\n[00000001]\r\nN = b\r\nstray line\r\n",
        "[PAYMENT]\r\n[PAYMENT]\r\nN = 2\r\n[EXTRA]\r\n",
        "before any section = 1\r\n[PAYMENT]\r\nN   =   1 2  \t\r\n",
    };
    for (const std::string& text : cases) {
        const std::string path = folder.write("result.txt", text);
        const core::SimpleTask whole = core::SimpleTask::fromText(text);
        std::vector<std::string> names;
        for (const core::SimpleSection& section : whole)
            names.push_back(section.name());
        ASSERT_EQ(sectionNames(path), names) << text;

        for (const core::SimpleSection& section : whole) {
            // A new reader is opened for every section, so none depends on how far another has
            // read.
            SectionRecords records(path, section.name());
            std::vector<core::SimpleRecord> read;
            while (auto record = records.next())
                read.push_back(std::move(*record));
            // next() gives nothing both at the end and after a failure, so only failed() tells
            // them apart.
            EXPECT_FALSE(records.failed());
            std::vector<core::SimpleRecord> expected;
            for (const core::SimpleRecord& record : section)
                expected.push_back(record);
            EXPECT_EQ(texts(read), texts(expected)) << section.name() << " of\n" << text;
        }
    }
    EXPECT_EQ(sectionNames(folder.path("none.txt")), std::nullopt);
    EXPECT_TRUE(SectionRecords(folder.path("none.txt"), "PAYMENT").failed());
}

}  // namespace
}  // namespace intakedesk
