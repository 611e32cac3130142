/*
 * Pins the stored program format and what loading does with good, unusual and broken files. A
 * reference program is assembled byte by byte from header, names, code and libraries; the tests
 * compare it with a saved build, damage it and list it. Others assemble a ProgramImage by hand or
 * build sources long enough to need a second code page, then load and run the result. Refusals are
 * checked through the messages the fixture collects, failures at run time through the program's
 * status.
 */
#include "kernel/script/tests/script_fixture.h"

#include "kernel/script/runtime/program.h"
#include "platform/os/format_text.h"
#include "tests/support/full_disk.h"

#include <sstream>

namespace core {
namespace {

using testing::StartsWith;

// Turns hex numbers separated by white space into bytes and stops at the first thing that is not
// one. Groups may be spaced freely, as the tables below do.
std::string hex(const std::string& digits)
{
    std::string bytes;
    std::istringstream stream(digits);
    for (int byte = 0; stream >> std::hex >> byte;)
        bytes += static_cast<char>(byte);
    return bytes;
}

const std::string kHeader = "QOL executable code v1.00\n\x1A";
// Closes each block, and once more the whole file.
const std::string kEnd = hex("a8 58");
const std::string kNames =
    hex("a1 51  01 00") + "main" + hex("00  0d 00  08 00  01 00  00 00 00 00  01 00 94 00  00 00  00 00") + kEnd;
// The two lengths after the block mark, 0d and 15 in hex, cover the start-up code and main. They
// match the last addresses in the listing at the end of these tests, so changed code needs changed
// lengths.
const std::string kCode = hex("a2 52  0d 00 00 00  15 00 00 00"
                              "  01 0d 00  01 0d 35 00  03 00 00 01 00  0d"
                              "  09  02 00 00 01 00  03 ff ff 03 00  05 10 00 00 00  04 00 00  0a  0d") +
                          kEnd;
const std::string kLibraries = hex("a4 54  00 00") + kEnd;
const std::string kSample = kHeader + kNames + kCode + kLibraries + kEnd;

using ProgramFile = ScriptFixture;

TEST_F(ProgramFile, HasAFixedLayout)
{
    EXPECT_EQ(fileOf(build("int five = 5; int main(string &s) { return five; }")), kSample);

    VarList arguments;
    arguments.add("");
    // The same blocks load in reverse order as well. The argument is there because main takes a
    // string by reference.
    EXPECT_EQ(run(load(kHeader + kLibraries + kCode + kNames + kEnd), "main", &arguments), "5");
}

TEST_F(ProgramFile, NumbersItsCodesAsStoredProgramsDo)
{
    std::string names;
    // Stored programs hold these numbers, so a code moved in the enumeration would change their
    // meaning. The loop goes one past NOT, which is 49, to show that nothing follows it.
    for (int code = 0; code <= 50; ++code)
        names += std::string(infoOf(static_cast<OpCode>(code)).name) + ' ';
    EXPECT_EQ(names, "NOP PUSH_VALUE PUSH_ADDR POP_ADDR POP_NUM GOTO FGOTO START_ARGS END_ARGS START_LOCAL "
                     "END_LOCAL CALL_FUNC CALL_SYS RETURN PUSH_COUNT PUSH_ADDR_OFF POP_ADDR_OFF SWAP PUSH_PTR POP_PTR "
                     "SET_TYPE PUSH_PTR_OFF POP_PTR_OFF ??? ??? ??? ??? ??? ??? ??? "
                     "??? ??? ADD SUB MUL DIV MOD CGOTO ??? EQ "
                     "NE GE LE GR LS LAND LOR LXOR MINUS NOT "
                     "??? ");
}

TEST_F(ProgramFile, IsRefusedWhenDamaged)
{
    const std::string emptyPage = hex("a3 52  00 00 00 00") + kEnd;
    const auto withBlocks = [&](const std::string& blocks) { return kHeader + kNames + kCode + blocks + kEnd; };
    std::string fourteenPages;
    for (int page = 0; page < 14; ++page)
        fourteenPages += emptyPage;
    // Fourteen further pages are still accepted, so the refusal of a fifteenth below is due to the
    // limit and not to empty pages.
    ASSERT_TRUE(load(withBlocks(fourteenPages + kLibraries)));

    // Among the refused files are another version number, blocks given twice, a block of unknown
    // kind, a page of 0x10000 bytes, an extra page ahead of the main code, and a name stretched
    // from 4 to 66 characters.
    std::vector<std::string> damaged = {
        std::string(kSample).replace(21, 4, "1.01"),
        withBlocks(fourteenPages + emptyPage + kLibraries),
        withBlocks(hex("a3 52  00 00 01 00") + std::string(0x10000, '\0') + kEnd + kLibraries),
        withBlocks(kNames + kLibraries),
        withBlocks(kCode + kLibraries),
        withBlocks(kLibraries + kLibraries),
        withBlocks(hex("a5 55") + kEnd),
        withBlocks(hex("a4 54  01 00  01 00") + std::string(82, 'n') + '\0' + kEnd),
        kHeader + emptyPage + kNames + kCode + kLibraries + kEnd,
        std::string(kSample).insert(kSample.find("main"), 62, 'n'),
    };
    // Cuts the sample at every length from 0 to one byte short, so a file that ends inside any
    // field is covered.
    for (std::size_t size = 0; size < kSample.size(); ++size)
        damaged.push_back(kSample.substr(0, size));
    for (const std::string& bytes : damaged) {
        EXPECT_FALSE(load(bytes)) << bytes.size();
        // load clears the messages first, so exactly these two stem from this file.
        EXPECT_THAT(messages_, testing::ElementsAre("\nОшибка: ", StartsWith("Ошибка в структуре файла")));
    }

    // Without a library block the load fails silently, unlike the damaged files above.
    EXPECT_FALSE(load(withBlocks("")));
    EXPECT_THAT(messages_, testing::IsEmpty());
    EXPECT_EQ(run(load(withBlocks(hex("a4 54  01 00  05 00") + "gone.zbl" + '\0' + kEnd))),
              "Ошибка при загрузке gone.zbl");
    EXPECT_THAT(run(_loadProgram(folder_.path("absent.qlx"))), StartsWith("Невозможно открыть файл"));
}

TEST_F(ProgramFile, CannotMakeTheInterpreterLeaveItsCode)
{
    // Each code runs as the first page. Codes 17 and 26 hex are the gaps 23 and 38 in the list of
    // names above; other cases jump or call outside the code, end inside an operand or take from
    // an empty stack.
    const struct {
        std::string code;
        ProgramStatus status;
    } cases[] = {
        {"17", ProgramStatus::UnknownCode},
        {"26", ProgramStatus::UnknownCode},
        {"05 00 10 00 00", ProgramStatus::UnknownCode},  // past the page
        {"05 00 00 07 00", ProgramStatus::UnknownCode},  // to a page that is not there
        {"0b 02 00 00 00", ProgramStatus::UnknownCode},  // into an operand
        {"02 00 00", ProgramStatus::UnknownCode},
        {"01 14 41", ProgramStatus::UnknownCode},
        {"0c 02 00", ProgramStatus::UnknownCode},  // past the names
        {"0a", ProgramStatus::UnknownCode},
        {"0c 00 00  0c 01 00", ProgramStatus::Ok},  // neither address is ever called
        {"80 17", ProgramStatus::Ok},
        {"11  20  30  04 09 00  02 ff 7f 01 00  01 18 39 39 00  03 00 00 09 00", ProgramStatus::Ok},
    };
    for (const auto& [code, status] : cases) {
        // The empty first part is the start-up code, so main begins at address 0 of the second
        // part.
        ProgramImage image{ProgramCode({"", hex(code)})};
        image.names.add({.name = "main", .flags = v_def::kFunction, .address = 0});
        image.names.add({.name = "forged", .flags = v_def::kFunction, .address = 0x41414141});
        // Loading does not look into the code: the bad bytes are found only when they run.
        const auto program = load(programFileOf(image));
        EXPECT_EQ(_runProgram(program.get(), "main"), status == ProgramStatus::Ok) << code;
        EXPECT_EQ(_programStatus(program.get()), status) << code;
        // An address outside all pages must end in an error as well, even after the same program
        // has already run or failed.
        EXPECT_EQ(run(program, "forged"), "Неизвестная команда");
    }
}

TEST_F(ProgramFile, ReadsPagesLongerThanTheFirst)
{
    // Part 2 holds every byte of a function at address 0001:fc00; part 1 is a single RETURN.
    const std::string nops(0xFC00, '\0');
    ProgramImage image{ProgramCode({"", hex("0d"), nops + hex("01 0d 37 00  03 ff ff 03 00  0d")})};
    // The high half of an address is the page and the low half the offset, so 0x1FC00 is page 1,
    // offset fc00. Page 1 is part 2, because part 0 holds the start-up code.
    image.names.add({.name = "main", .type = qol::kInt, .flags = v_def::kFunction, .address = 0x1FC00});
    const auto program = load(programFileOf(image));
    ASSERT_TRUE(program);
    // The ten extra bytes are the function itself: 4 to push the value, 5 to store it and 1 to
    // return.
    EXPECT_EQ(program->image().code.parts()[2].size(), nops.size() + 10);
    EXPECT_EQ(run(program), "7");
}

TEST_F(ProgramFile, EndsAPageWhereStoredProgramsDo)
{
    // Five bytes come before the text's type byte; after its zero come POP_ADDR and POP_NUM.
    const struct {
        std::size_t textBytes, firstPageBytes;
        std::string_view firstOnNextPage;
    } cases[] = {{64495, 64508, "a count"}, {64496, 64504, "an address"}, {64502, 64510, "an address"},
                 {64503, 64510, "a code"},  {64504, 64511, "a code"},     {64505, 5, "the text"}};
    // With 64495 characters the page holds 5 + 1 + 64495 + 1 = 64502 bytes up to the closing zero,
    // 5 more for POP_ADDR and 1 for the code of POP_NUM, 64508 in all, and its count opens the
    // next page. An instruction may thus be split between its code and its operand. At 64505 the
    // text no longer fits and moves over whole, leaving 5 bytes.
    for (const auto& [textBytes, firstPageBytes, firstOnNextPage] : cases) {
        const auto program = load(fileOf(build("void main() { string s = \"" + std::string(textBytes, 'x') + "\"; }")));
        ASSERT_EQ(run(program), "") << firstOnNextPage;
        EXPECT_EQ(program->image().code.parts()[1].size(), firstPageBytes) << firstOnNextPage;
    }
}

TEST_F(ProgramFile, KeepsJumpsThatStraddleAPageEnd)
{
    // The text fills the first page, and each further byte of it pushes more of the other functions over the end.
    for (std::size_t padding = 64310; padding < 64510; ++padding) {
        // The loop skips i = 1, so the result is sum(0) + sum(2) + sum(3) = 0 + 3 + 6 = 9. The
        // loop, the branches, the recursion and the call ahead of its body all need addresses that
        // may lie across the page end.
        const auto built = build(formatText("long sum(int n); void pad() { string s = \"%s\"; }"
                                            "long main() { int i; long all; for (; i < 4 && 1; i = i + 1)"
                                            "{ if (i == 1) continue; else all = all + sum(i); } return all; }"
                                            "long sum(int n) { if (n) return n + sum(n - 1); }",
                                            std::string(padding, 'x')));
        ASSERT_EQ(run(built), "9") << padding;
        const std::string file = programFileOf(built->image());
        // An end mark followed directly by the mark of a further page shows that the code really
        // did spill over; without it the test would prove nothing.
        ASSERT_NE(file.find(hex("a8 58 a3 52")), std::string::npos) << padding;
        ASSERT_EQ(run(load(file)), "9") << padding;
    }
}

TEST_F(ProgramFile, StaysAsItWasWhenSavingFails)
{
    const auto program = build("int x;");
    const std::string path = folder_.write("kept.qlx", "former");
    // The lambda limits the full disk to the save itself, so the checks afterwards work with a
    // normal disk.
    const bool saved = [&] {
        const test::FullDisk full(10);
        return _saveProgram(program.get(), path);
    }();
    EXPECT_FALSE(saved);
    EXPECT_THAT(lastMessage(), StartsWith("Невозможно создать файл"));
    // A failed save must leave the earlier file whole, not empty or half written.
    EXPECT_EQ(folder_.read("kept.qlx"), "former");
}

TEST_F(ProgramFile, IsListedWithoutBeingRun)
{
    const std::string path = folder_.write("sample.qlx", kSample);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(_showProgram(path));
    // Each address is the previous one plus the length of that instruction. The return in main
    // became a GOTO to the shared closing code at 0010, which here is simply the next instruction.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n--- Init ---\n0000:0000 PUSH_VALUE int \"\" \n0000:0003 PUSH_VALUE int \"5\" "
              "\n0000:0007 POP_ADDR GLOBAL:0000\n0000:000c RETURN \n0000:000d \n"
              "\n--- Exec main (00000000) ---\n0000:0000 START_LOCAL \n0000:0001 PUSH_ADDR GLOBAL:0000"
              "\n0000:0006 POP_ADDR ARGS:-0001\n0000:000b GOTO 0000:0010 \n0000:0010 POP_NUM 0 "
              "\n0000:0013 END_LOCAL \n0000:0014 RETURN \n0000:0015 \n");
}

}  // namespace
}  // namespace core
