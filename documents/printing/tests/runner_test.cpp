#include "documents/printing/tests/print_fixture.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

#include <QImage>

namespace docdesk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using Runner = PrintTest;

TEST_F(Runner, PlacesTextByMeasures)
{
    const auto page = printForm(R"(
        tx "corner"  cx 2 tx "inches"
        mr 1  cd 2 2 tx "centimetres"  cx -w3 tx "far"
        mr 0  cy 2  rg 1 0 3  cd 1 p0 tx "region"  sx "S"  cd a0 -w1 tx "bottom"
        rx "S"  cy d1 tx "saved"  cd a0 a5  tl a4 r "right"  cx a0  tl a4 c "mid"
        ln a0 a6 a2 a7  lp d1  tx "followed"  ac 1  cx a5 tx "raised")")
                          .at(0);
    const double line = 0.157;
    const struct {
        std::string word;
        double x, y;
    } places[] = {
        {"inches", 2, 0},
        {"centimetres", 0.788, 0.788},
        {"far", 6.5 - 1.182, 0.788},
        {"region", 2, 2 + line},
        {"bottom", 0, 4},
        {"saved", 2.5, 5},
        {"right", 4 - 5 / 12.0, 5},
        {"mid", 2 - 1.5 / 12, 5},
        {"followed", 3, 7},
        {"raised", 5, 7 - line},
    };
    const test::PdfWord corner = page.word("corner");
    EXPECT_NEAR(corner.left, 1, kHair);
    EXPECT_NEAR(corner.top, 1, 3 * kHair);
    for (const auto& [word, x, y] : places) {
        EXPECT_NEAR(page.word(word).left - corner.left, x, kHair) << word;
        EXPECT_NEAR(page.word(word).top - corner.top, y, kHair) << word;
    }
}

TEST_F(Runner, ExpandsRepeatsAndBranches)
{
    values.set("A", "a");
    values.set("A1", "b");
    values.set("A2", "c");
    values.set("SUM", 123456);
    values.set("PICTURE", "m=2");
    values.set("NAME", "A1");
    values.set("LOOP", "&LOOP");
    values.set("LONG", "раз два-три четыре"_dos);
    values.set("NESTED", "<@A@>");
    const std::pair<std::string, std::string> cases[] = {
        {R"f(tx "@A@@NONE@ me@bank.ru @&NAME@ @&LOOP@ @open")f", "a me@bank.ru b @open"},
        {R"f(tx "@SUM(0,m=2)@ @SUM(0,$PICTURE)@ @SUM(3)@")f", "1,234=56 1,234=56 123"},
        {R"(tf 5 l "NESTED")", "<a>"},
        {R"(rep_var "i" "NONE" "A" tx "@A#i@" nl end tx "@A#i@")", "a b c a"},
        {R"(rep_var "i" "A" rep_var "i" "NONE" end tx "x" end)", "xxx"},
        {R"(rep_value "LONG" tf 0.86 ls "LONG" tx "|" nl end)", "раз два-| три четыре|"},
        {R"(rep_value "LONG" tf 0.3 ls "LONG" tx "|" nl end)", "раз| | два| -| три| | чет| ыре|"},
        {R"(proc "p" "V" tf 1.01 ls "&V" tx "|" nl endproc rep_value "LONG" call "p" "LONG" end)",
         "раз два-три | четыре|"},
        {R"(if "9" >= "10" tx "no" else tx "amounts " end if s "9" >= "10" tx "texts" end)", "amounts texts"},
        {R"(if "1" != "1" if "1" == "1" tx "a" else tx "b" end else tx "c" end end tx "d")", "cd"},
        {R"(if "1" == "2" rep_var "i" "A" tx "a" end end tx "b")", "b"},
        {R"(proc "p" "X" tx "@X@" if "1" <= "1" return end tx "no" endproc call "p" "@A@!" call "none" tx "z")", "a!z"},
        {R"(head 0 tx "head" table 1 tx "other" table 0 bm 0 0 1 1 "none.bmp" tx "body")", "body"},
    };
    for (const auto& [statements, text] : cases)
        EXPECT_EQ(printForm(statements).at(0).text(), text) << statements;
}

TEST_F(Runner, RepetitionEndsWhenAFieldDoesNotAdvance)
{
    values.set("V", "ab cd ef");
    const std::pair<std::string, std::string> cases[] = {
        {R"(tf 0.3 l "V")", "ab |"},
        {R"(tf 0.01 ls "V")", "|"},
        {R"(tf 0.3 lsu "V")", "ab | ab |"},
        {R"(mv "W" "ab cd" tf 0.3 ls "W")", "ab | ab |"},
    };
    for (const auto& [field, text] : cases)
        EXPECT_EQ(printForm(R"(rep_value "V" "W" )" + field + R"( tx "|" nl end)").at(0).text(), text) << field;
}

TEST_F(Runner, EndlessCallsFailTheForm)
{
    EXPECT_FALSE(_GENERATE_FORM(writeForm(R"(proc "p" call "p" call "p" endproc call "p")"), nullptr, {}));
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка формирования документа."));
    EXPECT_EQ(capture.jobs(), 0);
}

TEST_F(Runner, MovesAnOverflowingBlockWholeWithItsText)
{
    values.set("V", "one two six");
    for (const std::string advance : {"cd 0 d0.16", "nl"}) {
        printForm(R"(proc "down" )" + advance + R"( endproc mv "N" "n" cy 8.6 tx "before" nl
            block_start mv "N" "@N@+" tx "@N@ " cx 0 cy d0.16 rep_value "V" tf 0.4 ls "V" call "down" end block_end)");
        EXPECT_THAT(test::pdfTexts(pdf), ElementsAre("before", "n+ one two six")) << advance;
    }
}

TEST_F(Runner, ABlockTallerThanAPageRunsOn)
{
    printForm(R"(tx "before" block_start tx "top" cy 9.5 tx "low" nl tx "rest" block_end)");
    EXPECT_THAT(test::pdfTexts(pdf), ElementsAre("before", "top low", "rest"));
}

TEST_F(Runner, NumbersPagesAndPrintsOneAloneWithItsOwnMargins)
{
    const std::string form = R"(pg -w0 2 1 "Лист %d" np tx "second" np pm 2 2 1 1)" + repeated(" np", 4);
    const auto pages = printForm(form);
    ASSERT_EQ(pages.size(), 7U);
    EXPECT_EQ(pages[2].text(), "Лист 3 из 7");
    EXPECT_NEAR(pages[2].word("7").right, pages[2].width - 1, kHair);

    const printing::PdfCapture range(pdf, {.pages = printing::PageRange{2, 2}});
    const auto alone = printForm(form);
    ASSERT_EQ(alone.size(), 1U);
    EXPECT_EQ(alone[0].text(), "second Лист 1 из 7");
    EXPECT_NEAR(alone[0].word("second").left, 1, kHair);
}

TEST_F(Runner, ReportsWhatFellOffThePaperAndAPrinterThatFails)
{
    printForm(R"(cx 7 tx "far to the right" np cy 11 tx "low")");
    EXPECT_THAT(boxes.messages, ElementsAre(HasSubstr("вышла за границы страницы")));

    const printing::PdfCapture nowhere(folder.path("missing/printed.pdf"));
    _GENERATE_FORM(writeForm("nl"), nullptr, {});
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка показа/печати."));
}

TEST_F(Runner, DrawsPicturesFromTheSheetsCorner)
{
    QImage seal(4, 4, QImage::Format_RGB32);
    seal.fill(Qt::red);
    ASSERT_TRUE(seal.save(QString::fromStdString(folder.path("DATA/Seal.bmp"))));
    printForm(R"(bm 0.5 0.5 1 2 "data\\SEAL.BMP")");
    ASSERT_TRUE(platform::runProcess({"pdftoppm", {"-r", "20", "-singlefile", pdf, folder.path("page")}}));
    const QImage page(QString::fromStdString(folder.path("page.ppm")));
    EXPECT_EQ(page.pixelColor(15, 35), Qt::red);
    EXPECT_EQ(page.pixelColor(35, 35), Qt::white);
}

TEST_F(Runner, PrintsThePracticePaymentOrderASheetEach)
{
    const std::pair<std::string, std::string> order[] = {
        {"DOC_NUM", "127"},
        {"DOC_DATE", "14.03.2025"},
        {"PAY_KIND", "электронно"},
        {"SUM", "12845067"},
        {"SUM_WORDS", "Сто двадцать восемь тысяч четыреста пятьдесят рублей 67 копеек"},
        {"PAYER", "Общество с ограниченной ответственностью \"Северная мануфактура и торговый дом\""},
        {"PAYER_INN", "7701234567"},
        {"PAYER_KPP", "770101001"},
        {"PAYER_ACC", "40702810400000001234"},
        {"PAYER_BANK", "АО \"Учебный банк\" г. Москва"},
        {"PAYER_BIC", "044525999"},
        {"PAYER_CORR", "30101810400000000999"},
        {"PAYEE", "ООО \"Ромашка\""},
        {"PAYEE_INN", "7812345678"},
        {"PAYEE_KPP", "781201001"},
        {"PAYEE_ACC", "40702810900000005678"},
        {"PAYEE_BANK", "ПАО \"Невский учебный банк\" г. Санкт-Петербург"},
        {"PAYEE_BIC", "044030998"},
        {"PAYEE_CORR", "30101810500000000998"},
        {"OPER_KIND", "01"},
        {"PRIORITY", "5"},
        {"UIN", "18210102010011000110"},
        {"PURPOSE", "Оплата по счету № 482 от 10.03.2025 за канцелярские товары и бумагу по договору поставки "
                    "№ 17/25 от 20.01.2025. В том числе НДС 20 % - 21408-45"},
        {"SIGNER_A", "Иванов Иван Иванович"},
        {"SIGNER_B", "Петрова Алёна Сергеевна"},
        {"SUM1", "5"},
    };
    for (const auto& [name, value] : order)
        values.set(name, platform::dosFromUtf8(value));
    writeText("DATA/payment.zvz",
              platform::readFile(test::sourcePath("starter/installation/DATA/payment.zvz")).value());

    ASSERT_TRUE(_GENERATE_FORM("DATA\\payment.zvz", &values, {}));
    const auto sheets = test::pdfTexts(pdf);
    ASSERT_EQ(sheets.size(), 2U);
    EXPECT_THAT(sheets[0], HasSubstr("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ № 127"));
    EXPECT_THAT(sheets[0], HasSubstr("128450-67"));
    for (const auto& [name, value] : order) {
        if (name != "SUM" && name != "UIN") {
            EXPECT_THAT(sheets[0], HasSubstr(value));
        }
    }
    EXPECT_THAT(sheets[1], HasSubstr("0-05"));
    EXPECT_THAT(boxes.messages, testing::IsEmpty());
}

}  // namespace
}  // namespace docdesk
