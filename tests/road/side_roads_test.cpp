// What joins a payment's road or bars it: imported orders, letters, updates and a person's rights.

#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "platform/os/file_system.h"
#include "tests/road/office.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace road {
namespace {

using test::clickButton;
using test::typeText;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Picks the user's letters out of what reached the bank. A letter queued by the bank for the user
// carries practicebank::kLetterType instead.
constexpr int kOutgoingLetterType = 2;

// Builds the uuencoded block in memory, so the same text serves to compose a letter from the bank
// and to check one sent to it. The bytes go in as given, without conversion, so callers pass
// literals already in the DOS code page (_dos).
std::string enclosure(std::string_view name, std::string_view bytes)
{
    core::MemoryDevice block;
    EXPECT_TRUE(core::uu_encodeBytes(block, bytes, name));
    return block.bytes();
}

// The helpers queue the replies to coming windows in dialogs first and only then make the click
// that opens them, because a modal window keeps that click from returning until somebody closes
// it.
class SideRoads : public Office {
protected:
    /// The sample file has the sound orders 101 and 102, and 103 with a wrong account.
    void importSample()
    {
        goTo(kImport);
        dialogs.then([](QWidget& settings) { clickButton(settings, "Импорт"); }).then([](QWidget& report) {
            test::saveScreenshot(report, "road-import-report");
            clickButton(report, "Закрыть");
        });
        // Queued after the settings and the report, since the closing message comes last. The
        // helper ends on the import screen, where callers look at the rows left behind.
        dialogs.answer("Импорт завершен");
        choose("Импорт", {"Поручения из текстового файла"});
    }

    // Ends on the answers screen, so callers filter or focus rows there without another goTo().
    // The marks are set after the exchange because only then are the new answers in the list.
    void receiveAndDecode()
    {
        goTo(kSession);
        exchange();
        markAll();
        decode();
    }

    void readLetter(std::string_view subject, const std::string& words)
    {
        // The words are copied into the step, which runs only once the click below has opened the
        // letter.
        dialogs.then([words](QWidget& letter) {
            EXPECT_THAT(letter.findChild<QPlainTextEdit*>()->toPlainText().toStdString(), HasSubstr(words));
            test::pressKey(Qt::Key_Escape);
        });
        focusRow(subject);
        click("Просмотр");
    }

    void addPerson(const Person& person, const QStringList& rights)
    {
        // These steps hold references to the arguments. That works because the menu choice at the
        // end runs them before this function returns.
        dialogs
            .then([&](QWidget& editor) {
                clickButton(editor, "Добавить");
                for (const QString& right : rights)
                    clickButton(editor, right);
                clickButton(editor, "Сохранить права");
                clickButton(editor, "Выход");
            })
            .then([&](QWidget&) { typeText(person.name + '\t' + person.password + '\t' + person.password + '\n'); })
            .answer("Права записаны");
        chooseInMenuBar("Настройки", "Права и пароли");
    }

    // Checks only that the refusal appears. Whether anything changed is for the caller to see,
    // from rows() and from the bank's documents.
    void expectRefusal(const std::function<void()>& attempt)
    {
        dialogs.answer("Действие запрещено");
        attempt();
    }
};

TEST_F(SideRoads, SoundImportedOrdersReachTheBank)
{
    firstDay([&] {
        importSample();
        EXPECT_THAT(rows(), ElementsAre(IsAbout("103")));

        goTo(kPreparation);
        EXPECT_THAT(rows(), ElementsAre(IsAbout("101"), IsAbout("102")));
        // Marks are set anew for the second signer, so the second signature does not rest on marks
        // left by the first.
        for (const QString& signer : {kDirector, kAccountant}) {
            markAll();
            sign(signer);
        }
        receiveAndDecode();

        // Accepted answers are filed as their screen is left.
        goTo(kAnswersArchive);
        EXPECT_THAT(rows(), ElementsAre(IsAbout("N 101: принято"), IsAbout("N 102: принято")));
        leave({"не обработанные", "не прочитанные"});
    });

    const auto orders = documentsAtBank(practicebank::kPaymentType);
    // Stops the test here if an order is missing, because the lines below index both.
    ASSERT_EQ(orders.size(), 2U);
    // The \r pins the end of the sum: SUM = 48000000 would not pass for SUM = 4800000.
    EXPECT_THAT(orders[0].content, AllOf(HasSubstr("SUM = 4800000\r"), HasSubstr("Аренда офиса за май")));
    EXPECT_THAT(orders[1].content, AllOf(HasSubstr("SUM = 325050\r"), HasSubstr("40802810600000007707")));
}

TEST_F(SideRoads, AnAnswerIsFoundByAnyWordOfIt)
{
    firstDay([&] {
        importSample();
        goTo(kPreparation);
        for (const QString& signer : {kDirector, kAccountant}) {
            markAll();
            sign(signer);
        }
        receiveAndDecode();

        dialogs
            .then([](QWidget& filter) {
                test::pressKey(Qt::Key_Insert);
                clickButton(filter, "Добавить условие");
                test::saveScreenshot(filter, "road-answers-filter");
                clickButton(filter, "Установить");
            })
            .then([](QWidget&) { typeText("\tсоснова\n"); });
        click("Фильтр");
        // Both orders were answered, so the filter has one answer to keep and one to hide. The
        // word was typed in small letters.
        EXPECT_THAT(rows(), ElementsAre(IsAbout("N 102: принято")));
        leave({"не обработанные", "не прочитанные"});
    });
}

TEST_F(SideRoads, ALetterGoesEachWay)
{
    firstDay([&] {
        dialogs
            .then([](QWidget& letter) {
                // The text is typed without a click, so the letter must open with the cursor in
                // its body. The subject field has to be clicked first.
                typeText("Просим выписку за май.");
                // Opens the address window while this step is still running, so the second queued
                // step runs nested inside it.
                clickButton(letter, "Кому:");
                clickOn(*letter.findChild<QLineEdit*>("tcomm"));
                typeText("Выписка");
                clickButton(letter, "Сохранить");
            })
            .then([](QWidget& addresses) {
                clickButton(addresses, "Добавить");
                clickButton(addresses, "OK");
            });
        choose("Создать", {"Переписка", "Письмо"});
        // One signature is enough for a letter, unlike a payment order; the signers seen by the
        // bank confirm it below.
        sign(kAccountant);
        receiveAndDecode();
        focusRow("Добро пожаловать");
        test::saveScreenshot(window(), "road-bank-letter");
        readLetter("Добро пожаловать", "Связь с банком работает");

        goTo(kSent);
        EXPECT_THAT(rows(), ElementsAre(IsAbout("Выписка")));
        leave({"не обработанные"});
    });

    const auto letters = documentsAtBank(kOutgoingLetterType);
    ASSERT_EQ(letters.size(), 1U);
    EXPECT_THAT(letters[0].signers, ElementsAre("Бухгалтер"));
    // The body travels as an enclosed letter.msg in the DOS code page, with a line end that was
    // not typed: "Просим выписку за май." arrives followed by \n.
    EXPECT_THAT(letters[0].content, AllOf(HasSubstr("@-Учебный банк\n"), HasSubstr(";Выписка\n"),
                                          HasSubstr(enclosure("letter.msg", "Просим выписку за май.\n"_dos))));
}

TEST_F(SideRoads, AnUpdateInASignedLetterTakesEffectAtTheNextStart)
{
    // Queued before the first session, which brings it in. The names listed at the top match the
    // enclosures that follow, and the comment is the text by which the row is found later.
    bank().queue({.type = practicebank::kLetterType,
                  .comment = std::string("Новое имя банка"_dos),
                  .content = "@+bank\n*letter.msg 0\n#rename.ini 8\n#rename.upg 8\n;Новое имя банка\n"_dos +
                             enclosure("letter.msg", "Банк переименован.\n"_dos) +
                             enclosure("rename.ini", "[SetBank]\r\nBankName = АО Новый банк\r\nBankMFO = 049999701\r\n"
                                                     "BankKR = 30101810200000000701\r\n"_dos) +
                             enclosure("rename.upg", "UPGRADE-SCRIPT \"Новое имя банка\"\r\n"
                                                     "%USER%\\zbr.ini + %SYSTEM%\\rename.ini (SetBank:BankMFO)\r\n"
                                                     "%SYSTEM%\\rename.ini x\r\n"_dos)});
    // This file marks the update's progress: absent after the exchange, present once the letter is
    // decoded, gone after the next start.
    const std::string script = practice.storedPath("DATA/rename.upg");

    firstDay([&] {
        goTo(kSession);
        exchange();
        focusRow("Новое имя банка");
        EXPECT_FALSE(platform::exists(script)) << "its signature has not been checked yet";

        markAll();
        decode();
        readLetter("Новое имя банка", "Банк переименован.");
        EXPECT_TRUE(platform::exists(script));
        leave({"не обработанные", "не прочитанные"});
    });

    // A second day is a new start of the program, and that is when the script runs. A new payment
    // order then shows the bank's new name as the payer's bank.
    dayOf(kAdministrator, [&] {
        dialogs.then([](QWidget& form) {
            EXPECT_EQ(form.findChild<QLineEdit*>("payerBank")->text(), "АО Новый банк");
            clickButton(form, "Закрыть");
        });
        choose("Создать", {"Платежные документы", "Платежное поручение"});
        leave({"не обработанные", "не прочитанные"});
    });
    // The script is gone after it has run, so a later start does not find it again.
    EXPECT_FALSE(platform::exists(script));
}

TEST_F(SideRoads, WithoutTheRightsNothingIsSignedSentOrDeleted)
{
    const Person clerk{"Стажёр", "первый день"};
    firstDay([&] {
        importSample();
        goTo(kPreparation);
        // Only 101 is signed, by focus and not by marks. That leaves one order on each screen the
        // clerk will try: 102 in preparation, 101 waiting for a session, 103 in the import.
        for (const QString& signer : {kDirector, kAccountant}) {
            focusRow("101");
            sign(signer);
        }
        // The clerk gets no right to sign, send or delete, the three things tried below.
        addPerson(clerk, {"Создание", "Редактирование", "Просмотр", "Обработка"});
        leave({"неотправленные"});
    });

    dayOf(clerk, [&] {
        focusRow("102");
        expectRefusal([&] { click("Подписать"); });
        // The keyboard shortcut must be refused like the button, since it is another way to the
        // same action.
        expectRefusal([] { test::pressKey(Qt::Key_P, Qt::AltModifier); });
        expectRefusal([&] { click("Удалить"); });
        expectRefusal([] { test::pressKey(Qt::Key_Delete); });
        EXPECT_THAT(rows(), ElementsAre(IsAbout("102")));

        goTo(kSession);
        expectRefusal([&] { click("Сеанс"); });
        expectRefusal([&] { click("Удалить"); });
        EXPECT_THAT(rows(), ElementsAre(IsAbout("101")));

        goTo(kImport);
        expectRefusal([&] { click("Удалить"); });
        EXPECT_THAT(rows(), ElementsAre(IsAbout("103")));
        leave({"неотправленные"});
    });
    // Looks from the bank's side as well: order 101 was fully signed, so only the refused session
    // kept it from going out.
    EXPECT_THAT(bank().documents(), IsEmpty());
}

}  // namespace
}  // namespace road
