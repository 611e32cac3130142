#include "account/journal/journal.h"
#include "account/user.h"
#include "contracts/document_type.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/filters/log_filter.h"
#include "modules/letterdesk/draft.h"
#include "platform/os/file_system.h"
#include "tests/support/full_disk.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

namespace letterdesk {
namespace {

using account::QueueBase;
using contracts::ProcessResult;
using core::LogCode;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kLetterType = 2;

/// Holds "abc".
std::string block(const std::string& name)
{
    return "begin 755 " + name + "\n#86)C\n`\nend\n";
}

class Letters : public testing::Test, protected test::UserFolder {
protected:
    Letters() { addType({{"TYPE", "2"}, {"TNAME", "PostMessage"}, {"STAT", "2"}}); }

    template <class Signature>
    static Signature& hook(core::Export<Signature> contract)
    {
        return *core::getFunction("letterdesk.dll", contract);
    }

    /// As decoding leaves it.
    void receive(const std::string& utf8, QueueBase base = QueueBase::Incoming)
    {
        table = &queue(base);
        const std::string dest = '_' + queueDocument(kLetterType, "sealed", "", base);
        path = writeText(kReceive + dest, utf8);
        table->row().setDest(dest);
        table->row().setDestLength(std::ssize(utf8));
    }

    ProcessResult process() { return hook(contracts::kProcDoc)(*table); }

    test::Texts quickView(bool received = true)
    {
        test::Texts lines;
        hook(contracts::kQuickView)(*table, path, received, 1,
                                    [&](std::string_view line) { lines.push_back(platform::toUtf8(line)); });
        return lines;
    }

    void expectNothingInstalled()
    {
        const auto before = platform::readFile(path);
        const auto filesIn = [](const char* place) { return platform::listFolder(account::remakePath(place)).size(); };
        const auto files = std::pair(filesIn("DATA"), filesIn("DATA\\.."));
        boxes.clear();
        quickView();
        EXPECT_EQ(process(), ProcessResult::Keep);
        EXPECT_EQ(boxes.errors.size(), 1);
        EXPECT_EQ(platform::readFile(path), before);
        EXPECT_EQ(std::pair(filesIn("DATA"), filesIn("DATA\\..")), files);
        EXPECT_EQ(readText(kData + "a.upg"), "old");
    }

    const std::string update = "@+bank\n#a.upg 8\n;\n" + block("a.upg");
    const std::string installed = writeText(kData + "a.upg", "old");
    account::QueryTable* table = nullptr;
    std::string path;
};

TEST_F(Letters, SignedUpdatesAreInstalledOnce)
{
    receive("@+bank\n#a.upg 8\n#USERS\\b.ini 8\n;\n" + block("a.upg") + block("b.ini"));
    EXPECT_EQ(process(), ProcessResult::Archive);
    EXPECT_EQ(readText(kData + "a.upg"), "abc");
    EXPECT_EQ(readText(kData + "USERS/b.ini"), "abc");
    EXPECT_THAT(*platform::readFile(path), testing::StartsWith("@+bank\r\n^a.upg 8\r\n^USERS\\b.ini 8\r\n;"));

    writeText(kData + "a.upg", "old");
    EXPECT_EQ(process(), ProcessResult::Keep);
    EXPECT_EQ(readText(kData + "a.upg"), "old");

    receive(update);
    quickView();
    EXPECT_EQ(readText(kData + "a.upg"), "abc");
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Letters, HostileAndDamagedLettersInstallNothing)
{
    const auto second = [](const std::string& name) {
        return "@+bank\n#a.upg 8\n#" + name + " 8\n;\n" + block("a.upg") + block("b.upg");
    };
    for (const std::string& text : {
             update + "\n\n  ***         На данном документе отсутствовала подпись банка         ***\n  *****\n",
             "@-" + update.substr(2),
             "@+bank\n#a.upg 8\n" + block("a.upg"),
             second("..\\b.upg"),
             second("USERS/../../b.upg"),
             second("?2E?2E\\b.upg"),
             second("\\b.upg"),
             second("C:\\b.upg"),
             second("missing.upg"),
             second("b.upg").substr(0, second("b.upg").size() - 4),
         }) {
        SCOPED_TRACE(text);
        receive(text);
        expectNothingInstalled();
    }
}

TEST_F(Letters, OnlyADecodedRowOfTheIncomingQueueIsTrusted)
{
    receive(update);
    table->row().setDestLength(0);
    expectNothingInstalled();

    receive(update);
    table->row().setSource(table->row().dest());
    expectNothingInstalled();

    receive(update, QueueBase::IncomingArchive);
    expectNothingInstalled();
}

TEST_F(Letters, FailedSaveKeepsTheStoredLetter)
{
    const std::string name = queueDocument(kLetterType, "@-bank\n*letter.msg 0\n#gone 0\n;\n" + block("letter.msg"));
    const std::string stored = readText(kSend + name);
    auto draft = Draft::open(kLetterType, account::getSendPath() + name, {});
    ASSERT_TRUE(draft);
    EXPECT_FALSE(saveAndQueue(*draft));

    draft->attachments.clear();
    draft->body.assign(100'000, 'x');
    {
        const test::FullDisk full(1000);
        EXPECT_FALSE(saveAndQueue(*draft));
    }
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка записи файла gone", HasSubstr("Ошибка сохранения запроса")));
    EXPECT_EQ(readText(kSend + name), stored);

    setSetting("Interface", "PostComm", "usual");
    EXPECT_TRUE(saveAndQueue(*draft));
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("usual"));
}

TEST_F(Letters, QuickViewRepeatsTheSummaryForEachRecipient)
{
    receive("@-a\n@-b\n#счет.pdf 0\n;Тема\n");
    const test::Texts lines = quickView(false);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_THAT(std::span(lines).first(7),
                ElementsAre("Письмо для a", "~4   Кому: ~F (a); (b)", "~4 Комментарий ~F: Тема", "",
                            "~4 Присоединенные файлы ~F:", "~2      счет.pdf", "Письмо для b"));
    path += 'x';
    EXPECT_THAT(quickView(), ElementsAre(HasSubstr("~K Файл не найден")));
}

TEST_F(Letters, FilterPassesWhenAnyAddressDoes)
{
    receive("@-bank\n@-loan.desk\n;\n");
    const struct {
        const char* field;
        LogCode code;
        const char* value;
        bool passes;
    } cases[] = {
        {"out", LogCode::Flag, "", true},
        {"in", LogCode::Flag, "", false},
        {"in", LogCode::NotEqual, "", true},
        {"address", LogCode::Equal, "loan.desk", true},
        {"address", LogCode::Less, "bank", false},
        {"address", LogCode::Greater, "bank", true},
        {"address", LogCode::Contains, "AN-DE", true},
        {"address", LogCode::Contains, "cash", false},
    };
    for (const auto& [field, code, value, passes] : cases) {
        core::LogFilter filter;
        filter.addAtom(filter.kAtEnd, "", code, value).field = field;
        filter.addLog(filter.kAtEnd, LogCode::End);
        EXPECT_EQ(hook(contracts::kCheckFilterDoc)(filter, *table, path, true, nullptr), passes) << field << value;
    }
}

TEST_F(Letters, PrintStartsWithTheLatestReceipt)
{
    test::Texts printed;
    const auto print = [&] {
        return hook(contracts::kPrintDoc)(
            *table, path, account::getUserPath() + "out.txt", true,
            [&](std::string_view file) { printed.push_back(platform::toUtf8(platform::readFile(file).value())); }, {});
    };
    const auto note = [](const std::string& file, const char* time) {
        account::Journal::open()->table().writeProtocol(
            {.file = file, .date = core::OdbDate("03.02.2026"), .time = core::OdbTime(time)});
    };
    receive("@+bank\n*letter.msg 0\n;\n" + block("letter.msg"));
    EXPECT_TRUE(print());
    note(table->row().source(), "08:00:00");
    note(table->row().source(), "09:05:07");
    note("", "10:00:00");
    EXPECT_TRUE(print());

    // Only what was printed may be marked read.
    receive("@+bank\n*letter.msg 0\n;\n");
    EXPECT_FALSE(print());
    path += 'x';
    EXPECT_FALSE(print());

    EXPECT_THAT(printed, ElementsAre("abc", "Письмо принято 03.02.2026 в 09:05:07\n" + std::string(66, '-') + "\nabc"));
    EXPECT_THAT(boxes.errors, ElementsAre(HasSubstr("Ошибка чтения запроса")));
}

}  // namespace
}  // namespace letterdesk
