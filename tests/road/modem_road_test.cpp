// A payment order over the modem line, from the session window, to the bank and back.

#include "starter/modembank/bank_office.h"
#include "tests/road/office.h"

#include "platform/os/encoding.h"
#include "platform/os/file_system.h"

#include <QAbstractButton>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace road {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;

// The Office base is built first, so the installation and its bank already stand when this class
// adds a modem line in front of that same bank. What a test queues in bank() is therefore what a
// call over the line brings.
class ModemRoad : public Office {
protected:
    ModemRoad()
    {
        practice.configure("SetMod", "SEANS_ID", "sModem");
        // The session window then waits for its report to be read.
        practice.configure("Interface", "AutoSeans", "0");
    }

    // A test that failed before openLine() has no thread to join. Otherwise the stop request comes
    // first, because join() alone would wait for a server that has no reason to return.
    ~ModemRoad() override
    {
        if (line_.joinable()) {
            line_.request_stop();
            line_.join();
        }
    }

    /// The bank answers its calls from now on, as `options_` says.
    void openLine()
    {
        // The thread works on options_ without a lock, so a test fills options_ in before it calls
        // openLine(), as the skipping test does with its own exchange.
        line_ = std::jthread([this](const std::stop_token& stop) { lineServer_.serve(office_, options_, stop); });
        // Returns only once linePath_ exists, so that the program is not started before there is a
        // line for it to open.
        while (!platform::exists(linePath_))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    modembank::BankOffice office_{bank()};
    modembank::HostOptions options_;

private:
    // Members are initialised from top to bottom: lineServer_ takes linePath_, and line_ stands
    // last because its thread uses office_, options_ and lineServer_.
    std::string linePath_ = practice.storedPath("BANK/modem-line");
    modembank::Line lineServer_{linePath_};
    std::jthread line_;
};

TEST_F(ModemRoad, AnOrderSignedInTheWindowTravelsByModemAndItsAnswerComesBack)
{
    constexpr char kPayee[] = "ООО \"Дальняя связь\"";
    openLine();
    firstDay([&] {
        // Queued before choose(), since the form is modal and choose() does not return until it
        // has closed.
        dialogs.then([&](QWidget& form) {
            test::typeText("1234-56\t\t");
            test::typeText(QStringList{kPayee, "0000555122", "000001001", "40702810900000055501", "049999702",
                                       "30101810500000000702", "ПАО \"Озерный банк\"", "За связь"}
                               .join('\t'));
            test::clickButton(form, "Сохранить");
        });
        choose("Создать", {"Платежные документы", "Платежное поручение"});
        sign(kAccountant);
        focusRow(kPayee);
        sign(kDirector);

        goTo(kSession);
        // A failed ASSERT leaves just this lambda. Office::run() then notices the failure and
        // closes the main window, so that the program still ends.
        ASSERT_THAT(rows(), ElementsAre(IsAbout(kPayee)));
        exchange("road-modem-session");

        const auto orders = documentsAtBank(practicebank::kPaymentType);
        ASSERT_EQ(orders.size(), 1U);
        // This is the order in which the bank lists them, not the order of signing: the accountant
        // signed first.
        EXPECT_THAT(orders[0].signers, ElementsAre("Директор", "Бухгалтер"));
        EXPECT_THAT(orders[0].content, AllOf(HasSubstr("1,234-56"), HasSubstr(kPayee)));
        EXPECT_THAT(rows(), ElementsAre(IsAbout("Добро пожаловать"),
                                        AllOf(IsAbout("N 1: принято"), Field(&Row::receipt, orders[0].receiptId))));
        leave({"не прочитанные"});
    });
}

TEST_F(ModemRoad, AnAnswerSkippedInTheSessionWindowComesWithTheNextSessionAndTheOthersWithThisOne)
{
    // 8 << 20 is 8,388,608 characters, long enough to travel in several pieces, so the bank can
    // stop after the first with the rest still to come.
    bank().queue(practicebank::letter("Пропущенное письмо"_dos, std::string(8 << 20, 'x')));
    bank().queue(practicebank::letter("Последнее письмо"_dos, "text"));

    // The bank holds its second answer after the first piece until the user has pressed the button that the piece
    // lit, so that the press falls inside that answer however fast the line.
    std::mutex mutex;
    // The line's thread and the window's thread share the two flags below, and both touch them
    // under the mutex.
    std::condition_variable changed;
    bool held = false;
    bool goOn = false;
    const auto holdUntilPressed = [&] {
        std::unique_lock lock(mutex);
        held = true;
        // Waiting releases the mutex, so isHeld can look meanwhile. The predicate also covers a
        // notification sent before the wait began, and the limit lets the line's thread go on if
        // the press never comes.
        changed.wait_for(lock, std::chrono::minutes(1), [&] { return goOn; });
    };
    options_.exchange = [&](modembank::Host& host) {
        int after = 0;
        // The count starts at 0: the welcome letter is 0, the long letter 1 and the last letter 2,
        // so the hold falls on the long one. In the next session the skipped letter comes alone as
        // 0 and is not held.
        for (int delivered = 0; const auto answer = office_.nextAnswer(after); ++delivered) {
            std::ignore = host.deliver(*answer, delivered == 1 ? holdUntilPressed : std::function<void()>{});
            // Moves on whether or not the answer was taken whole. A skipped answer is thus not
            // offered again in this session, but stays at the bank for the next.
            after = answer->number;
        }
    };
    const auto isHeld = [&] {
        const std::lock_guard lock(mutex);
        return held;
    };
    openLine();

    firstDay([&] {
        goTo(kSession);
        dialogs.then(presentKey(keyHolder)).then([&](QWidget& session) {
            ASSERT_TRUE(test::waitUntil(isHeld));
            QAbstractButton* skip = test::findButton(session, "Пропустить файл");
            ASSERT_TRUE(skip);
            ASSERT_TRUE(test::waitUntil([&] { return skip->isEnabled(); }));
            test::clickButton(session, "Пропустить файл");
            {
                // The flag is set only after the click, so the rest of the letter cannot run past
                // the press.
                const std::lock_guard lock(mutex);
                goOn = true;
            }
            changed.notify_all();
            // The exchange goes on by itself to its end, with nothing shown as come whole that did not.
            ASSERT_TRUE(test::waitUntil([&] { return test::findButton(session, "Выход"); }));
            test::saveScreenshot(session, "road-modem-skip");
            test::clickButton(session, "Выход");
        });
        click("Сеанс");
        EXPECT_THAT(rows(), ElementsAre(IsAbout("Добро пожаловать"), IsAbout("Последнее письмо")));
        // The one still waiting is the skipped letter; the two that arrived whole are no longer
        // counted.
        EXPECT_EQ(bank().waitingAnswers(), 1U);

        markAll();
        decode();
        goTo(kSession);
        exchange();
        EXPECT_THAT(rows(), ElementsAre(IsAbout("Добро пожаловать"), IsAbout("Последнее письмо"),
                                        IsAbout("Пропущенное письмо")));
        EXPECT_EQ(bank().waitingAnswers(), 0U);
        leave({"не обработанные", "не прочитанные"});
    });
}

}  // namespace
}  // namespace road
