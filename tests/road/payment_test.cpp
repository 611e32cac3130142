// A payment order's whole road, as a newcomer walks it on the first day.

#include "platform/printing/pdf_capture.h"
#include "tests/road/office.h"
#include "tests/support/pdf/pdf_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace road {
namespace {

using test::typeText;
using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr char kPayee[] = "ООО \"Тихая гавань\"";
// Typed into the form and looked for again in the bank's UTF-8 text, so a letter such as "ё" lost
// in a conversion on the way fails the test.
constexpr char kPurpose[] = "Съёмка объекта в Заозёрске по счёту N 7. НДС не облагается";

/// The same road for each crypto module.
class PaymentRoad : public testing::WithParamInterface<const char*>, public Office {
protected:
    PaymentRoad() : Office(GetParam()) {}

    void typeOrder()
    {
        dialogs.then([](QWidget& form) {
            // The first Tab leaves the sum and the second passes over the field after it; the
            // texts below start in the one that follows.
            typeText("98765-43\t\t");
            typeText(QStringList{kPayee, "0000555122", "000001001", "40702810900000055501", "049999702",
                                 "30101810500000000702", "ПАО \"Озерный банк\"", kPurpose}
                         .join('\t'));
            test::clickButton(form, "Сохранить");
        });
        choose("Создать", {"Платежные документы", "Платежное поручение"});
        // The same sum is written in several ways: typed as 98765-43, it is listed here as
        // 98,765=43, reaches the bank as 98,765-43 and is printed as 98765-43.
        EXPECT_THAT(rows(), ElementsAre(AllOf(IsAbout("98,765=43"), IsAbout(kPayee))));
    }

    // Starts on the preparation list, where typeOrder() has left the new order focused. One
    // signature keeps the order there; the second moves it on to the session list.
    void signWithBothKeys()
    {
        sign(kAccountant);
        goTo(kSession);
        EXPECT_THAT(rows(), IsEmpty()) << "one signature is not enough";

        goTo(kPreparation);
        // Two changes of screen lie between the signatures, so the order is focused anew before
        // sign() acts on it.
        focusRow(kPayee);
        sign(kDirector);
        EXPECT_THAT(rows(), IsEmpty());
    }

    void send()
    {
        goTo(kSession);
        EXPECT_THAT(rows(), ElementsAre(IsAbout(kPayee)));
        exchange();

        const auto orders = documentsAtBank(practicebank::kPaymentType);
        ASSERT_EQ(orders.size(), 1U);
        using practicebank::CryptoKind;
        // at() throws for a name that is not listed, so a crypto module added to the suite's
        // values needs its entry here too.
        const std::map<std::string, CryptoKind> kinds{{"omega", CryptoKind::Rsa},
                                                      {"gamma", CryptoKind::Token},
                                                      {"alpha", CryptoKind::Certificate},
                                                      {"beta", CryptoKind::Certificate},
                                                      {"delta", CryptoKind::Certificate}};
        EXPECT_EQ(bank().settings().crypto, kinds.at(GetParam()));
        EXPECT_THAT(orders[0].signers, ElementsAre("Директор", "Бухгалтер"));
        EXPECT_THAT(orders[0].content, AllOf(HasSubstr("98,765-43"), HasSubstr(kPayee), HasSubstr(kPurpose),
                                             HasSubstr("40702810500000012345"), HasSubstr("40702810900000055501")));
        // Kept for hasReceipt(), which ties the answer, the archive and the sent order to this one
        // document.
        receipt = orders[0].receiptId;
    }

    void readAnswer()
    {
        // No goTo() is needed, because exchange() in send() has ended on the answers.
        EXPECT_THAT(rows(), ElementsAre(IsAbout("Добро пожаловать"), hasReceipt()));
        markAll();
        decode();

        // Queued before Return is pressed below, which opens the answer in a modal form.
        dialogs.then([](QWidget& form) {
            EXPECT_EQ(form.findChild<QLineEdit*>("payee")->text(), kPayee);
            EXPECT_EQ(form.findChild<QPlainTextEdit*>("text")->toPlainText(), "Принят к исполнению");
            test::saveScreenshot(form, "road-answer");
            test::clickButton(form, "Закрыть");
        });
        focusRow("N 1: принято");
        test::pressKey(Qt::Key_Return);
    }

    void fileAnswer()
    {
        dialogs.answer("перенесены в архив");
        click("Обработать");
        // The answer to the order has gone to the archive, while the welcome letter stays and is
        // found here again on the second day.
        EXPECT_THAT(rows(), ElementsAre(IsAbout("Добро пожаловать")));
    }

    // Runs on both days. The fixture still holds the receipt on the second, while the program has
    // been started anew and must find both rows in what it stored. It ends on the sent list, with
    // the order focused for printOrder().
    void expectBothOnRecord()
    {
        goTo(kAnswersArchive);
        EXPECT_THAT(rows(), ElementsAre(AllOf(IsAbout("N 1: принято"), hasReceipt())));
        goTo(kSent);
        EXPECT_THAT(rows(), ElementsAre(AllOf(IsAbout(kPayee), hasReceipt())));
        test::saveScreenshot(window(), "road-sent");
    }

    void printOrder()
    {
        // The capture has to exist before F9 and outlive the printing, since it receives the
        // document and names the file read below.
        const printing::PdfCapture printer(practice.path("поручение.pdf"), {.skipPreview = false});
        dialogs.then([](QWidget& preview) {
            test::saveScreenshot(preview, "road-preview");
            test::clickButton(preview, "Печатать");
            // The preview may have closed by itself after printing; clicking is needed only if it
            // is still there.
            if (preview.isVisible())
                test::clickButton(preview, "Закрыть");
        });
        test::pressKey(Qt::Key_F9);
        // A single matcher means that exactly one text is expected, holding the sum in figures and
        // in words: 98765 begins "Девяносто восемь тысяч".
        EXPECT_THAT(test::pdfTexts(printer.file()),
                    ElementsAre(AllOf(HasSubstr("98765-43"), HasSubstr("Девяносто восемь тысяч"), HasSubstr(kPayee))));
    }

    // Takes the receipt as it is at the call, so it is of use only after send().
    [[nodiscard]] testing::Matcher<Row> hasReceipt() const { return Field(&Row::receipt, receipt); }

    std::string receipt;
};

TEST_P(PaymentRoad, LeadsFromTheFirstLoginToThePrintedOrder)
{
    // The steps depend on their order: each starts on the screen, and with the focus or the
    // receipt, that those before it left.
    firstDay([&] {
        typeOrder();
        signWithBothKeys();
        send();
        readAnswer();
        fileAnswer();
        expectBothOnRecord();
        printOrder();
        leave({"не обработанные", "не прочитанные"});
    });

    // The password holds, nothing is forgotten, and nothing travels a second time.
    dayOf(kAdministrator, [&] {
        goTo(kSession);
        exchange();
        EXPECT_THAT(rows(), ElementsAre(IsAbout("Добро пожаловать")));
        expectBothOnRecord();
        leave({"не обработанные", "не прочитанные"});
    });
    // Still one after two sessions: the order was not sent again on the second day.
    EXPECT_EQ(documentsAtBank(practicebank::kPaymentType).size(), 1U);
    EXPECT_EQ(bank().waitingAnswers(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Crypto, PaymentRoad, testing::Values("omega", "gamma", "alpha", "beta", "delta"));

}  // namespace
}  // namespace road
