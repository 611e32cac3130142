/*
 * Calls the hooks that the engine library offers for documents: quick view, filtering, filter
 * parameters and printing. hook finds each by its contract, rowOfType supplies the queue row, and
 * callbacks collect the lines and pages. Printing runs a script whose ask call comes back to
 * answerOtherwise in the fixture, which reads the sum in force at that moment. The last test
 * prints from an open view instead.
 */
#include "account/auxiliary_bases.h"
#include "account/user.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/filters/log_filter.h"
#include "kernel/data/tables/memory/memory_table.h"
#include "kernel/data/taskfile/simple_task.h"
#include "view/field_references.h"
#include "view/tests/view_fixture.h"

namespace wxf {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class Hooks : public ViewFixture {
protected:
    template <class Signature>
    static Signature& hook(core::Export<Signature> contract)
    {
        return *core::getFunction(kEngineLibrary, contract);
    }

    core::DTable& rowOfType(int type)
    {
        account::QueueRow(*row_).setType(type);
        return *row_;
    }

    test::Texts quickView(int type, const std::string& path)
    {
        test::Texts lines;
        hook(kQuickView)(rowOfType(type), path, true, 2,
                         [&](std::string_view line) { lines.push_back(platform::toUtf8(line)); });
        return lines;
    }

    /// Its question is answered with the script's result.
    void writePrintScript()
    {
        // The output path goes out through ask, and the answer returns as the result of main. A
        // sum of 500 answers 0, so that record fails with the script's error text; another sum
        // answers 1. The page is written either way.
        writeAskingScript("payment.prn", R"(
            int main(pointer task, pointer settings, string& error, string output)
            {
                error = "Нет данных";
                return ask(output);
            }
        )");
        boxes.answerOtherwise = [this](const std::string& output) {
            const std::string sum = getField(getWXF_Task(), getWXF_Section(), "SUM").value();
            writeText(kUser + output.substr(output.find_last_of("\\/") + 1), "sum " + sum);
            return sum == "500" ? 0 : 1;
        };
    }

    // The two records differ in sum, kind and currency, so a result shows which one a hook used.
    const std::string document = writeText(kSend + "doc.req", "[PAYMENT]\nSUM = 123456\nKIND = 1\nFLAGS = 6\n"
                                                              "[PAYMENT]\nSUM = 500\nKIND = 2\nFLAGS = 6\nCUR = USD\n");

private:
    std::unique_ptr<core::DTable> row_ = account::createMBase();
};

TEST_F(Hooks, QuickViewRendersEachRecord)
{
    // The first record has KIND 1 and shows 123456 as 1,234=56; its FLAGS of 6 contain 4, so "bit"
    // appears. The second takes the outer #ELSE: 500 in USD is 5.00, and #ADD builds NOTE from x
    // and y2, without {never} or the unclosed [open.
    writeText(kData + "payment.inf", R"(#END
#IF @KIND@ == "1"
Сумма @$SUM@
#IF @FLAGS@&4 != "0"
bit
#ELSE
no bit
#END
#ELSE
#ADD NOTE {never}[x] {y@KIND@} [open
@$SUM/CUR@ @NOTE@
#END
# a remark
)");
    // #ADD changes NOTE for the display, and the file must stay as it was.
    const std::string before = folder.read(kSend + "doc.req");
    const std::string rule(87, '-');
    EXPECT_THAT(quickView(kPaymentType, document),
                ElementsAre("Сумма 1,234=56", "bit", "-000001" + rule, "5.00 xy2", "-000002" + rule));
    EXPECT_EQ(folder.read(kSend + "doc.req"), before);
    EXPECT_THAT(quickView(kPaymentType, document + "x"), IsEmpty());
}

TEST_F(Hooks, QuickViewOfAnAnswerFollowsItsMode)
{
    // All modes but the last two read the same three lines: 2 skips two of them, r1 skips one,
    // trims the end and puts $ in front.
    const struct {
        int type;
        std::string mode;
        test::Texts lines;
    } cases[] = {
        {1, "", {"one", "two", "three \t"}}, {2, "2", {"three \t"}}, {3, "r1", {"$two", "$three"}},
        {4, "w", {"winmode", "one", "two"}}, {5, "x", {}},           {kPaymentAnswerType, "#", {"Платежное поручение"}},
    };
    core::SimpleTask modes;
    for (const auto& [type, mode, lines] : cases)
        modes.add("Answer").add({{"Type", std::to_string(type)}, {"Mode", mode}});
    ASSERT_TRUE(modes.writeFile(folder.path(kData + "answer.ini")));

    const std::string answer = writeText(kReceive + "answer", "one\ntwo\nthree \t\n");
    for (const auto& [type, mode, lines] : cases)
        EXPECT_EQ(quickView(type, answer), lines) << mode;
    EXPECT_THAT(quickView(99, writeText(kReceive + "long", std::string(600, '\n'))), SizeIs(500));
}

TEST_F(Hooks, FirstRecordThatPassesFillsTheSortFields)
{
    writeText(kData + "sort.ini", "[payment]\nBYSUM = SUM\n");
    core::MemoryTable extra;
    for (const char* name : {"$POS", "BYSUM", "$$"})
        extra.newField(extra.makeDef(name, core::FT_LONG));
    ASSERT_TRUE(extra.createStruct("__FILTER__"));

    core::LogFilter filter;
    core::LogAtom& kind = filter.addAtom(core::LogFilter::kAtEnd, "", core::LogCode::Equal, "2");
    kind.field = "KIND";
    kind.kind = core::LogAtom::kNumber;
    filter.addLog(core::LogFilter::kAtEnd, core::LogCode::End);
    // KIND equal to 2 rejects the first record, so BYSUM gets the second one's SUM, 500, as
    // sort.ini directs.
    EXPECT_TRUE(hook(kCheckFilterDoc)(filter, rowOfType(kPaymentType), document, true, &extra));
    EXPECT_EQ(extra.field("BYSUM").asLong(), 500);
    EXPECT_EQ(extra.field("$$").asLong(), kPaymentType);

    kind.value = "usd";
    EXPECT_FALSE(hook(kCheckFilterDoc)(filter, rowOfType(kPaymentType), document, true, &extra));
    // Contains looks beyond its field and ignores case: usd is found in CUR = USD, though KIND
    // holds only 1 and 2.
    kind.code = core::LogCode::Contains;
    EXPECT_TRUE(hook(kCheckFilterDoc)(filter, rowOfType(99), document, true, nullptr));
}

TEST_F(Hooks, OffersFilterParameters)
{
    writeText(kData + "filter.ini", "[PAYMENT]\nName = Сумма\nField = SUM\nType = money\n");
    FilterParams params;
    int mode = 0;
    EXPECT_FALSE(hook(kGetFilterParams)(params, "OTHER", mode));
    // The hook reads the mode as well as writing it, so it goes back to 0 for the next call.
    EXPECT_EQ(std::exchange(mode, 0), kAnyCondition);
    EXPECT_TRUE(hook(kGetFilterParams)(params, "PAYMENT", mode));
    EXPECT_TRUE(hook(kGetFilterParams)(params, "PAYMENT", mode = 1));
    EXPECT_EQ(mode, kTextSearchCondition);
    EXPECT_THAT(params,
                ElementsAre(testing::FieldsAre("Подстрока"_win, "", 's'), testing::FieldsAre("Сумма"_win, "SUM", 'm')));
}

TEST_F(Hooks, PrintsRecordByRecordUntilCancelled)
{
    writePrintScript();
    test::Texts pages;
    const auto print = [&](int type, bool cancelled, std::string_view file) {
        return hook(kPrintDoc)(
            rowOfType(type), file, account::getUserPath() + "out", true,
            [&](std::string_view path) { pages.push_back(path == document ? "itself" : readText(kUser + "out")); },
            [&] { return cancelled; });
    };
    // The first run prints 123456 and then reports the 500 as an error. The cancelled run ends
    // after its first page, so that error is told only once. An answer is printed from its own
    // file.
    EXPECT_TRUE(print(kPaymentType, false, document));
    EXPECT_TRUE(print(kPaymentType, true, document));
    EXPECT_TRUE(print(kPaymentAnswerType, false, document));
    EXPECT_FALSE(print(kPaymentType, false, kUser + "missing.req"));  // so that the list leaves it unread
    EXPECT_THAT(pages, ElementsAre("sum 123456", "sum 123456", "itself"));
    EXPECT_THAT(boxes.errors, ElementsAre("Нет данных", "Ошибка чтения запроса"));
    EXPECT_FALSE(folder.exists(kUser + "out"));
    EXPECT_EQ(getWXF_Task(), nullptr);
}

TEST_F(Hooks, ViewPrintsWhatIsOnScreenIfTheUserMay)
{
    writePrintScript();
    showPayment("doc.req", [&] {
        nextFunc();
        // Typed but not saved: the page must show 7, not the 500 that the second record has in the
        // file.
        control("SUM").text = "7";
        EXPECT_EQ(printFunc(), 1);
        setRights(account::Right::View);
        printFunc();
        closeFunc();
    });
    EXPECT_THAT(boxes.viewedFiles, ElementsAre("sum 7"));
    EXPECT_THAT(boxes.errors, ElementsAre("Действие запрещено"));
    EXPECT_FALSE(folder.exists(kUser + "c00001.req"));
}

}  // namespace
}  // namespace wxf
