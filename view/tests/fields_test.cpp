/*
 * Checks what a reference such as PATH#1 or [prev]SUM reads and writes, how counters hand out
 * numbers and take them back, and how amounts and currency names are spelled. The fixture puts a
 * task on screen, stands on its second payment and adds accounts to the user's settings, so a
 * reference can reach the record, a neighbour, another section or the settings. Counter tests call
 * share() before they draw and settle before they check the final value.
 */
#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "kernel/data/values/money.h"
#include "tests/support/second_process.h"
#include "view/counters.h"
#include "view/currencies.h"
#include "view/field_references.h"
#include "view/host.h"
#include "view/tests/view_fixture.h"

namespace wxf {
namespace {

using testing::ElementsAre;

class Fields : public ViewFixture {
protected:
    Fields()
    {
        buildPayment(form);
        setWXF(&form, &orders);
        // Index 1 is the second PAYMENT, with N = 9: [prev] has a record to find and [next] has
        // none.
        orders.goTo(1);
        for (const char* account : {"A", "B"})
            account::getZBR_INIT()->add("Account").add({{"ID", account}, {"NAME", std::string("name ") + account}});
        account::getZBR_INIT()->get("Account")->getFirst();
        // USD has no FRACT and still gets two decimals, while TRL asks for three. TAIL lists the
        // endings for one, few and many; a dash splits an ending between the two words of HEAD.
        writeText(kData + "curr.ini", R"([Currency]
CodeISO = USD
CodeNum = 0840
HEAD = долла
TAIL = р,ра,ров
DETAIL = цен
DETAIL_TAIL = т,та,тов
[Currency]
CodeISO = TRL
FRACT = 3
WHAT = 1
HEAD = турецк лир
TAIL = ая-а,ие-ы,их
DETAIL = куруш
DETAIL_TAIL = 0,1,2
)");
    }
    // The form is a member, so the view has to let go of it before it is destroyed.
    ~Fields() override { setWXF(nullptr, nullptr); }

    std::optional<std::string> get(std::string_view reference) { return getField(&task, &orders, reference); }
    bool set(std::string_view reference, std::string_view text)
    {
        return setField(&task, orders.get(), reference, text);
    }

    static ValInfo currency(std::string_view code)
    {
        ValInfo info;
        EXPECT_TRUE(getValCode(code, info));
        return info;
    }

    WXF form;
    core::SimpleTask task =
        core::SimpleTask::fromText("[PAYMENT]\nSUM = 1000\n"
                                   "[PAYMENT]\nSUM = 1000\nN = 9\nPATH = a\\b\\c\nACC = B\nZERO = 0\n"
                                   "[EXTRA]\nNOTE = one\n[EXTRA]\nNOTE = two\n"
                                   "[HEAD]\nX = first\n[HEAD]\nX = second\n");
    core::SimpleSection& orders = *task.get("PAYMENT");
};

TEST_F(Fields, ReadsEveryForm)
{
    setSysDate("01.03.2024");
    // Parts after # count from 0, so PATH#1 of a\b\c is b, and an absent part reads as empty. A
    // sign steps the number: +N makes 9 into 10. A missing record or section gives no value, but a
    // missing field in a present record is empty. EXTRA follows the payment's position to its
    // second record, while HEAD keeps to its first.
    const struct {
        std::string reference;
        std::optional<std::string> value;
    } cases[] = {
        {"~N", ""},
        {"WXF_Rem", "N #DocNum# #+SUM#"},
        {"PATH#1", "b"},
        {"PATH#5", ""},
        {"NONE:X#0", ""},
        {"@date", "01.03.2024"},
        {"@date-1", "29.02.2024"},
        {"@date+31", "01.04.2024"},
        {"@word: #", "word: #"},
        {"+N", "10"},
        {"-[last]N", "8"},
        {"+[next]N", std::nullopt},
        {"[prev]SUM", "1000"},
        {"[next]SUM", std::nullopt},
        {"ABSENT", ""},
        {"*Account:NAME", "name A"},
        {"*Account|ID=ACC:NAME", "name B"},
        {"*Account|ID=HEAD:X:NAME", "name B"},
        {"*None:NAME", std::nullopt},
        {"EXTRA:NOTE", "two"},
        {"[prev]EXTRA:NOTE", "one"},
        {"HEAD:X", "first"},
        {"NONE:X", std::nullopt},
        {std::string(100'000, '+'), std::nullopt},
    };
    for (const auto& [reference, value] : cases)
        EXPECT_EQ(get(reference), value) << reference.substr(0, 30);
    EXPECT_EQ(getField(nullptr, nullptr, "N"), std::nullopt);
}

TEST_F(Fields, WritesWhereItReads)
{
    for (const char* reference : {"N", "EXTRA:NOTE", "HEAD:X", "*New:KEY", "*Account|ID=ACC:NAME", "WXF_Rem"}) {
        EXPECT_TRUE(set(reference, reference));
        EXPECT_EQ(get(reference), reference);
    }
    EXPECT_TRUE(set("*Account:NAME", "second"));
    EXPECT_EQ(account::settingText("Account", "NAME"), "name A");
    EXPECT_EQ(task.record("EXTRA").asString("NOTE"), "one");

    std::string whole;
    // ACC holds the single part B, so part 4 lands right behind it, with no empty parts between.
    EXPECT_TRUE(setField(&task, orders.get(), "ACC#4", "x", &whole));
    EXPECT_EQ(whole, "B\\x");
    EXPECT_TRUE(set("PATH#0", "all") && set("+N", "kept") && set("~N", "dropped"));
    EXPECT_EQ(*get("PATH") + orders.get()->asString("+N"), "allkept");
    EXPECT_FALSE(set("@date", "x") || set("NONE:X", "x"));
}

TEST_F(Fields, CounterTakesItsSuffixFromAFieldButNeverAPath)
{
    share();
    set("ACC", "../x");
    // ZERO holds 0 and adds no suffix, so this draws from No itself; ACC leads to a counter of its
    // own, which starts at 1.
    EXPECT_EQ(get("&ZERO=No"), "1");
    EXPECT_EQ(get("&ACC=No"), "1");
    EXPECT_EQ(get("&ACC=No"), "2");
    EXPECT_EQ(get("No[]"), "No../x");
    EXPECT_TRUE(folder.exists(kUser + "No.._x.s01"));

    clearSharedValue("No");
    setSharedValue(Settlement::Commit);
    EXPECT_THAT(counters(), testing::UnorderedElementsAre("No=0", "No../x=2"));
}

TEST_F(Fields, NumberReturnsOnlyWhenNoOtherProgramHasUsedALaterOne)
{
    share();
    // From 4, this program draws 5 and the other 6. Giving 5 back must not lower the counter while
    // 6 is out, or 6 would be drawn again. If the other gives back too, the counter returns to 4;
    // if it commits, it stays at 6 and 5 is lost.
    for (const Settlement others : {Settlement::GiveBack, Settlement::Commit}) {
        setCounter(4);
        test::SecondProcess other([&](test::Peer& test) {
            logIn();
            test.await();
            EXPECT_EQ(getSharedValue("DocNum"), "6");
            test.signal();
            test.await();
            setSharedValue(others);
            return true;
        });
        EXPECT_EQ(getSharedValue("DocNum"), "5");
        other.signal();
        other.await();
        setSharedValue(Settlement::GiveBack);
        EXPECT_THAT(counters(), testing::Contains("DocNum=6"));
        EXPECT_TRUE(other.finish());
        EXPECT_THAT(counters(), ElementsAre(others == Settlement::Commit ? "DocNum=6" : "DocNum=4"));
    }
}

TEST_F(Fields, LeftoversOfACrashGiveNoNumberTwice)
{
    share();
    // A draw of 5 was left unsettled, with the earlier 4 in DocNum_fix. That 5 may be in use, so
    // the next number is 6, and giving it back returns to 5, not 4.
    writeText(kUser + "share.ini", "[Share]\nDocNum = 5\nDocNum_fix = 4\n");
    writeText(kUser + "DocNum.s01", "");
    writeText(kUser + "Other.s07", "");
    EXPECT_EQ(getSharedValue("DocNum"), "6");
    clearShareValue();
    EXPECT_TRUE(folder.exists(kUser + "DocNum.s01") && !folder.exists(kUser + "Other.s07"));
    setSharedValue(Settlement::GiveBack);
    EXPECT_THAT(counters(), ElementsAre("DocNum=5"));
}

TEST_F(Fields, ExpandsCommentTemplates)
{
    set("NAME", "ИНН 7701 Альфа"_dos);
    set("CUR", "USD");
    // Two sums of 1000 add up to 20=00, or 20.00 once CUR makes them USD; the name loses ИНН and
    // its digits.
    EXPECT_EQ(makeComm(orders, *orders.get(), "#_REC_CNT_#: #+SUM#, #+SUM/CUR# #NAME/CUR#."),
              "2: 20=00, 20.00 Альфа."_dos);
    EXPECT_EQ(orders.currentIndex(), 1);
}

TEST_F(Fields, FormatsAmountsInTheirCurrency)
{
    EXPECT_EQ(formatAmount(123456789, "USD"), "1,234,567.89");
    EXPECT_EQ(formatAmount(5, "USD"), "0.05");
    EXPECT_EQ(formatAmount(-5, "TRL"), "-0.005");
    EXPECT_EQ(formatAmount(123456, "RUR"), "1,234=56");
    EXPECT_EQ(getValName("840"), "USD");
    EXPECT_EQ(getValName("978"), "");
}

TEST_F(Fields, DeclinesCurrencyNames)
{
    const ValInfo dollar = currency("USD");
    // 12345 is 123 dollars and 45 cents, and 3 takes the second ending. 11100 is 111 dollars,
    // where the final 11 takes the third ending in spite of its last 1.
    EXPECT_EQ(makeValCurrency(dollar, 12345), "Сто двадцать тpи  доллара 45 центов"_dos);
    EXPECT_EQ(makeValName(dollar, 115), "доллар"_dos);
    EXPECT_EQ(makeValName(dollar, 11100), "долларов"_dos);
    EXPECT_EQ(makeValName(dollar, 15), "долларов"_dos);
    EXPECT_EQ(makeValCurrency(currency("TRL"), 2111), "Две  турецкие лиры 111 куруш2"_dos);
    EXPECT_EQ(makeValDetail({}, 1), "detal not found !!!");
}

}  // namespace
}  // namespace wxf
